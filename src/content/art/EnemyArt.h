#pragma once

#include "content/art/ArtSet.h"

namespace grondel::art {

/// The foes' sprites and clips: every figure of data/art/enemies.json drawn from the enemies' rig in each
/// frame of its clips, facing the hero (to the left), and the palettes of the environments' looks.
class EnemyArt {
 public:
  static constexpr const char* PALETTE_FILE = "art/enemy_palette.json";
  static constexpr const char* RIG_FILE = "art/enemy_rig.json";
  static constexpr const char* POSES_FILE = "art/enemy_poses.json";
  static constexpr const char* FIGURES_FILE = "art/enemies.json";

  /// Sprite names "Enemy/<figure>/<clip>/<n>" (a still figure: "Enemy/<figure>"), clip names
  /// "Enemy/<figure>/<clip>"; fills `set.enemyLooks`. Throws DataError for a broken recipe.
  static void Generate(ArtSet& set);
};

}  // namespace grondel::art
