#pragma once

#include <string>
#include <vector>

#include "content/art/Pose.h"
#include "platform/core/Component.h"

namespace grondel::art {

/// How the in-between frames of a key move towards the next key.
enum class Ease { Linear, In, Out, InOut };
constexpr auto EnumNames(Ease*) {
  return std::array{EnumName<Ease>{"Linear", Ease::Linear}, EnumName<Ease>{"In", Ease::In}, EnumName<Ease>{"Out", Ease::Out},
                    EnumName<Ease>{"InOut", Ease::InOut}};
}
float ApplyEase(Ease ease, float t);

/// One key of a clip: a pose, followed by `frames - 1` in-betweens towards the next key (the first key
/// again in a looping clip), each drawn frame shown for `hold` ticks of the clip's frame rate.
struct ClipKeyRecipe {
  GRONDEL_RECORD(ClipKeyRecipe)
  std::string pose;
  int frames = 1;
  int hold = 1;
  Ease ease = Ease::Linear;
};

/// An operation the clip calls when a key's first frame shows, or at the clip's end (key -1).
struct ClipEventRecipe {
  GRONDEL_RECORD(ClipEventRecipe)
  int key = -1;
  std::string function;
};

/// A clip of the rig: its keys, frame rate, looping and events.
struct ClipRecipe {
  GRONDEL_RECORD(ClipRecipe)
  std::string name;
  float fps = 12.0f;
  bool loop = false;
  std::vector<ClipKeyRecipe> keys;
  std::vector<ClipEventRecipe> events;
};

/// A weapon trail that follows the blade through frames `from` to `to` of a clip (drawn frames, counted
/// from 0), for the two effect slots: the first a cool slash along the blade, the second a wider flare
/// beyond its tip.
struct TrailRecipe {
  GRONDEL_RECORD(TrailRecipe)
  std::string name;
  std::string clip;
  int from = 0;
  int to = 0;
  /// How many frames of the swing a trail frame shows behind the blade.
  int length = 2;
  /// Where along the blade the slash starts, 0 at the hand, 1 at the tip.
  float inner = 0.45f;
  /// How far beyond the tip the second slot's flare reaches, in pixels.
  float flare = 5.0f;
};

struct PosesFile {
  GRONDEL_RECORD(PosesFile)
  std::vector<PoseRecipe> poses;
};

struct ClipsFile {
  GRONDEL_RECORD(ClipsFile)
  std::vector<ClipRecipe> clips;
  std::vector<TrailRecipe> trails;
};

}  // namespace grondel::art
