#pragma once

#include <string>
#include <vector>

#include "content/art/ClipRecipe.h"
#include "content/art/Palette.h"
#include "platform/core/Component.h"

namespace grondel::art {

/// New colours for one ramp of the enemies' palette, lightest first, as many as the ramp has shades.
struct LookRampRecipe {
  GRONDEL_RECORD(LookRampRecipe)
  std::string ramp;
  std::vector<Color> colors;
};

/// How one environment dresses its foes: the ramps it recolours; the others keep the file's colours.
struct EnemyLookRecipe {
  GRONDEL_RECORD(EnemyLookRecipe)
  std::string name;
  std::vector<LookRampRecipe> ramps;
};

/// The enemies' palette file: entries and ramps like any palette, and the looks of the environments.
struct EnemyPaletteRecipe : PaletteRecipe {
  GRONDEL_RECORD(EnemyPaletteRecipe)
  std::vector<EnemyLookRecipe> looks;
};

/// The clips that one kind of foe plays, shared by every figure of that kind.
struct EnemyClipSetRecipe {
  GRONDEL_RECORD(EnemyClipSetRecipe)
  std::string name;
  std::vector<ClipRecipe> clips;
};

/// One figure drawn from the enemies' rig: which parts it wears, at what size, with which clips, and in
/// which looks it appears (the contact sheet shows it in each).
struct EnemyFigureRecipe {
  GRONDEL_RECORD(EnemyFigureRecipe)
  std::string name;
  /// Name of a clip set; empty for a still picture (a projectile) drawn from the rest pose.
  std::string clips;
  /// Hidden parts of the rig that this figure shows.
  std::vector<std::string> show;
  /// When set, only these parts are drawn (a thrown rock).
  std::vector<std::string> only;
  /// The whole rig scaled: bones, parts and canvas (the nemesis is bigger than his soldiers).
  float scale = 1.0f;
  /// Height above the soles of the point that sits at the entity's position: the centre of its body
  /// collider, so that the spawner's downward cast stands it on the ground. A still picture is pivoted
  /// at its centre instead.
  float pivotHeight = 13.0f;
  std::vector<std::string> looks;
};

/// data/art/enemies.json: the clip sets and the figures.
struct EnemiesRecipe {
  GRONDEL_RECORD(EnemiesRecipe)
  std::vector<EnemyClipSetRecipe> clipSets;
  std::vector<EnemyFigureRecipe> figures;
};

}  // namespace grondel::art
