#pragma once

#include <string>
#include <vector>

#include "content/art/ArtSet.h"
#include "platform/core/Component.h"

namespace grondel::art {

/// One shape of a prop picture, in picture pixels (x right, y down, from the top-left of the drawing area).
/// Exactly one geometry is given:
///   rect [x, y, w, h]          filled box            frame [x, y, w, h]   its one-pixel rim
///   line [x0, y0, x1, y1]      one-pixel line        ellipse [cx, cy, rx, ry]  filled ellipse
///   ball [cx, cy, rx, ry]      lit ellipse shaded with `ramp`
///   polygon [x0, y0, x1, y1, ...]  filled polygon    pixels [x0, y0, x1, y1, ...]  single pixels
/// and is painted with the master palette entry `entry` (or the ramp `ramp` for a ball).
struct PropShapeRecipe {
  GRONDEL_RECORD(PropShapeRecipe)
  std::vector<float> rect;
  std::vector<float> frame;
  std::vector<float> line;
  std::vector<float> ellipse;
  std::vector<float> ball;
  std::vector<float> polygon;
  std::vector<float> pixels;
  std::string entry;
  std::string ramp;
};

/// A prop sprite: a drawing area of `size` pixels filled by `shapes` in order, then outlined (the outline
/// takes one more pixel on every side). The pivot is the picture's centre, which is what debris cutting and
/// sitting objects on the ground expect of obstacles; `base` starts from another sprite's shapes.
struct PropSpriteRecipe {
  GRONDEL_RECORD(PropSpriteRecipe)
  std::string name;
  std::string base;
  std::vector<int> size;
  std::vector<PropShapeRecipe> shapes;
  std::string outline = "outline";
};

/// A clip of prop sprites, each shown for one tick of `fps`.
struct PropClipRecipe {
  GRONDEL_RECORD(PropClipRecipe)
  std::string name;
  float fps = 8.0f;
  bool loop = true;
  std::vector<std::string> frames;
};

struct PropsFile {
  GRONDEL_RECORD(PropsFile)
  std::vector<PropSpriteRecipe> sprites;
  std::vector<PropClipRecipe> clips;
};

/// The world's props drawn from shape lists: the obstacles of every environment (data/art/obstacles.json),
/// the coin and fury bonuses with their idle clips, the hit and collect effects and the fury's particles
/// (data/art/bonuses.json), the fury's eyes in the sky and the environments' ambient decorations
/// (data/art/effects.json).
/// All plain sprites of the master palette with a centred pivot.
class PropArt {
 public:
  static constexpr const char* OBSTACLES_FILE = "art/obstacles.json";
  static constexpr const char* BONUSES_FILE = "art/bonuses.json";
  static constexpr const char* EFFECTS_FILE = "art/effects.json";
  static void Generate(ArtSet& set);
  static void Generate(ArtSet& set, const PropsFile& recipe, const std::string& file);
};

}  // namespace grondel::art
