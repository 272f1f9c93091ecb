/*
 * Orders a clip's events by time with a stable sort, which leaves ties untouched.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace grondel {

void AnimationClip::SortEvents() {
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace grondel
