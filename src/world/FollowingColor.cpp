#include "world/FollowingColor.h"

#include <limits>

#include "platform/core/Time.h"

namespace grondel {

void FollowingColor::SetColor(Color color, float time) {
  updating = true;
  progress = 0.0f;
  // A time of 0 would divide by zero; it means "at once", which an infinite speed gives in one step.
  speed = time > 0.0f ? 1.0f / time : std::numeric_limits<float>::infinity();
  targetColor = color;
}

bool FollowingColor::FrameStep() { return FrameStep(Time::DeltaTime()); }

bool FollowingColor::FrameStep(float dt) {
  if (!updating) return false;
  progress += speed * dt;
  currentColor = Color::Lerp(currentColor, targetColor, math::Clamp01(progress));
  if (progress >= 1.0f) updating = false;
  return true;
}

}  // namespace grondel
