#pragma once

#include <string>
#include <vector>

#include "platform/data/Asset.h"

namespace grondel {

class Sprite;

/// A moment of a clip at which a named operation of the animated entity's components is called.
struct AnimationEvent {
  /// Seconds from the start of the clip, 0..length.
  double time = 0.0;
  /// The operation's name, as its component declares it (the same names as delayed calls).
  std::string operation;
};

/// A sequence of sprite frames played at a fixed frame rate, with events at given times.
class AnimationClip : public Asset {
 public:
  static constexpr const char* ASSET_KIND = "animation clip";

  /// Frames in playing order; a null frame shows no sprite. Held frames appear several times.
  std::vector<Sprite*> frames;
  /// Frames per second, > 0.
  float frameRate = 12.0f;
  bool loop = false;
  /// Seconds; 0 means frames / frameRate.
  double length = 0.0;
  /// Sorted by time; events of equal time keep their file order.
  std::vector<AnimationEvent> events;

  /// The clip's length in seconds (never below one frame of time when it has frames).
  double Length() const {
    if (length > 0.0) return length;
    return frameRate > 0.0f ? static_cast<double>(frames.size()) / frameRate : 0.0;
  }

  /// The frame shown at `seconds` from the start of one pass (clamped to the clip).
  int FrameAt(double seconds) const {
    if (frames.empty()) return -1;
    const int last = static_cast<int>(frames.size()) - 1;
    if (seconds <= 0.0) return 0;
    // A frame starts exactly at its boundary; the epsilon keeps accumulated frame times from landing
    // just short of it.
    const int index = static_cast<int>(seconds * frameRate + 1e-6);
    return index < last ? index : last;
  }

  /// Sorts the events by time, keeping the order of events at the same time.
  void SortEvents();
};

}  // namespace grondel
