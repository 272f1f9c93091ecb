#pragma once

#include <string>
#include <vector>

#include "content/art/ArtSet.h"
#include "content/art/BubbleArt.h"
#include "platform/core/Component.h"

namespace grondel::art {

/// One drawing step of a menu picture, in picture pixels (x right, y down). Which fields count depends on
/// `op`:
///   rect, strokeRect   x, y, w, h, entry
///   ellipse, strokeEllipse   cx, cy, rx, ry, entry
///   polygon            points, entry
///   line               x, y, x1, y1, entry
///   dither             x, y, w, h: `level` sixteenths of the pixels holding `entry` become `entry2`;
///                      with rx and ry, inside the ellipse around cx, cy instead
///   bands              x, y, w, h, entries: horizontal bands from top to bottom, each blended into the
///                      next over `blend` rows of ordered dither
///   picture            name (a sprite made earlier in the file), x, y (its top-left corner), flipX
///   outline            entry: a one-pixel rim around everything opaque so far
///   replace            entry becomes entry2 everywhere
struct PaintOpRecipe {
  GRONDEL_RECORD(PaintOpRecipe)
  std::string op;
  float x = 0, y = 0, w = 0, h = 0;
  float x1 = 0, y1 = 0;
  float cx = 0, cy = 0, rx = 0, ry = 0;
  std::vector<Vec2> points;
  std::string entry;
  std::string entry2;
  std::vector<std::string> entries;
  int level = 8;
  int blend = 4;
  std::string name;
  bool flipX = false;
};

/// A menu sprite: a picture of `rows` (characters of the legend; a space is transparent), or of drawing
/// steps on a `width` x `height` canvas, or both (the rows first). `outline` rims it in that entry;
/// `border` (left, bottom, right, top texels) makes it a frame that sliced images stretch; `pivot` is
/// the pixel point at the renderer's position (default: the centre).
struct MenuSpriteRecipe {
  GRONDEL_RECORD(MenuSpriteRecipe)
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;
  std::vector<PaintOpRecipe> ops;
  std::string outline;
  std::vector<float> border;
  std::vector<float> pivot;
};

/// The menus file: the legend of its rows and its sprites, drawn in file order.
struct MenusArtFile {
  GRONDEL_RECORD(MenusArtFile)
  std::vector<LegendRecipe> legend;
  std::vector<MenuSpriteRecipe> sprites;
};

/// The pictures of the menu scenes: the tent's interior and the info scene, the skill icons, tab and row
/// frames, arrows, swatches, badges and buttons. All plain sprites in master palette colours.
class MenuArt {
 public:
  static constexpr const char* FILE = "art/menus.json";
  static void Generate(ArtSet& set);
  static void Generate(ArtSet& set, const MenusArtFile& recipe, const std::string& file);
};

}  // namespace grondel::art
