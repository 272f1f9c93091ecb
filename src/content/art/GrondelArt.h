#pragma once

#include <string>
#include <vector>

#include "content/art/ArtSet.h"
#include "content/art/ClipRecipe.h"
#include "content/art/Pose.h"
#include "content/art/Rig.h"
#include "content/art/RigRasterizer.h"

namespace grondel::art {

/// A clip of the rig expanded into drawn frames.
struct ExpandedClip {
  std::vector<Pose> poses;
  /// Ticks each drawn frame is shown.
  std::vector<int> holds;
  /// Tick at which each key's first frame shows.
  std::vector<int> keyTicks;
  int totalTicks = 0;
};

/// The hero's sprites and clips: his rig drawn in every frame of every clip, and the weapon trails of his
/// attacks for the two effect slots.
class GrondelArt {
 public:
  static constexpr const char* RIG_FILE = "art/hero_rig.json";
  static constexpr const char* POSES_FILE = "art/hero_poses.json";
  static constexpr const char* CLIPS_FILE = "art/hero_clips.json";

  /// Sprite names: "Grondel/<clip>/<n>", "GrondelFx1/<trail>/<n>", "GrondelFx2/<trail>/<n>"; clip names: the clip's
  /// own, and "GrondelFx1/<trail>", "GrondelFx2/<trail>". Uses `set.grondelPalette` and `set.master`.
  static void Generate(ArtSet& set);

  /// Expands a clip's keys; DataError (naming `file` and `pointer`) for an unknown pose or a bad count.
  static ExpandedClip Expand(const ClipRecipe& clip, const PoseBook& poses, const std::string& file, const std::string& pointer);
};

}  // namespace grondel::art
