#include "world/FollowingColor.h"

#include <limits>

#include "platform/core/Time.h"

namespace grondel {

void FollowingColor::SetColor(Color color, float time) {
  updating = true;
  progress = 0.0f;
  // A time of 0 lands on the target at the next step that passes any time (finite, so that a step of
  // no time leaves the progress at 0 instead of making it NaN).
  speed = time > 0.0f ? 1.0f / time : std::numeric_limits<float>::max();
  targetColor = color;
}

bool FollowingColor::FrameStep() { return FrameStep(Time::DeltaTime()); }

bool FollowingColor::FrameStep(float deltaTime) {
  if (!updating) return false;
  progress += speed * deltaTime;
  currentColor = Color::Lerp(currentColor, targetColor, math::Clamp01(progress));
  if (progress >= 1.0f) updating = false;
  return true;
}

}  // namespace grondel
