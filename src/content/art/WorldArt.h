#pragma once

#include <string>
#include <vector>

#include "content/art/ArtSet.h"
#include "content/art/BubbleArt.h"
#include "platform/core/Component.h"

namespace grondel::art {

/// A colour an environment gives to a master palette entry.
struct EntryColorRecipe {
  GRONDEL_RECORD(EntryColorRecipe)
  std::string entry;
  Color color;
};

/// How an environment's ground tiles are drawn.
struct GroundRecipe {
  GRONDEL_RECORD(GroundRecipe)
  /// "soil", "bricks", "cracks" or "mud".
  std::string pattern = "soil";
  /// Rows of the surface band, and how many more rows its lower edge may reach.
  int surfaceDepth = 4;
  int fringe = 2;
  /// Stones set in each tile.
  int speckles = 2;
  int variants = 3;
};

/// A picture drawn by code: a kind (tree, pine, rock, castle, ...), its size, and a seed for its shape.
struct ShapeRecipe {
  GRONDEL_RECORD(ShapeRecipe)
  std::string kind;
  int width = 20;
  int height = 20;
  int seed = 1;
};

/// One environment's look. `ramps` names the master ramps the shapes take for each role (surface, body,
/// rock, foliage, wood, accent, far, snow); `colors` recolours master entries for this environment only.
struct EnvironmentArtRecipe {
  GRONDEL_RECORD(EnvironmentArtRecipe)
  std::string name;
  std::vector<EntryColorRecipe> colors;
  std::string surface = "leaf";
  std::string body = "earth";
  std::string rock = "stone";
  std::string foliage = "leaf";
  std::string wood = "earth";
  std::string accent = "gold";
  std::string far = "stone";
  std::string snow = "paper";
  GroundRecipe ground;
  /// Small decorations, as pictures of the bubbles' legend.
  std::vector<std::string> tiny;
  /// Optional: an environment that continues another shows its landmark.
  ShapeRecipe landmark;
  std::vector<ShapeRecipe> objects;
  int seed = 1;
};

struct CloudRecipe {
  GRONDEL_RECORD(CloudRecipe)
  std::string name;
  std::string kind = "puffy";
  int width = 32;
  int height = 14;
  /// Pixels the cloud is drawn above its entity's height, so clouds spawned at one height still vary.
  int lift = 0;
  int seed = 1;
};

/// The world's art file: tile size, the tiny pictures, the clouds and every environment.
struct WorldArtFile {
  GRONDEL_RECORD(WorldArtFile)
  int tileWidth = 18;
  int tileHeight = 26;
  std::vector<LegendRecipe> legend;
  std::vector<PictureRecipe> pictures;
  std::vector<CloudRecipe> clouds;
  std::vector<EnvironmentArtRecipe> environments;
};

/// The world's sprites, drawn from data/art/world.json in each environment's own recoloured palette:
///   "World/<env>/Ground<n>", "World/<env>/End", "World/<env>/TrapStart", "World/<env>/TrapEnd",
///   "World/<env>/Trap<n>", "World/<env>/Tiny<n>", "World/<env>/Landmark", "World/<env>/Object<n>",
///   "World/Clouds/<name>".
/// Tiles have their pivot at the top-left corner (the ground line), standing things at their foot.
/// Registered with them: the materials "World/Sprite" (sprites under the global tint), "World/Sky" (the
/// vertical gradient under the sky tint), "World/Clouds", "World/Layer1".."World/Layer3" (silhouettes on
/// the texture "World/Silhouette"). The background spawns them through templates of the same names in
/// data/templates/World/ (a sprite renderer each; landmarks and objects with "World/Sprite").
class WorldArt {
 public:
  static constexpr const char* FILE = "art/world.json";
  static constexpr const char* SPRITE_MATERIAL = "World/Sprite";

  static void Generate(ArtSet& set);
  static void Generate(ArtSet& set, const WorldArtFile& recipe, const std::string& file);
  /// Materials and the silhouette texture; after the sprites are registered.
  static void Register(const ArtSet& set);
};

}  // namespace grondel::art
