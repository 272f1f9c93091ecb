#include "game/MultiplierSplash.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void MultiplierSplash::Describe(TypeBuilder<MultiplierSplash>& t) {
  t.Field("initialSize", &MultiplierSplash::initialSize).Field("timeToShrink", &MultiplierSplash::timeToShrink);
}
GRONDEL_REGISTER_COMPONENT(MultiplierSplash);

// Worked out once from timeToShrink, which must be above 0; a later change of that field does not
// alter the speed.
void MultiplierSplash::OnSetup() { shrinkSpeed_ = 1.0f / timeToShrink; }

void MultiplierSplash::StartShake(Vec2 basePosition, Vec2 positionVariation, float baseAngle, float angleVariation,
                                  float frequency, float frequencyVariation) {
  basePosition_ = basePosition;
  positionVariation_ = positionVariation;
  baseAngle_ = baseAngle;
  angleVariation_ = angleVariation;
  frequency_ = frequency;
  frequencyVariation_ = frequencyVariation;
  Randomize();
  shrinkProgress_ = 0.0f;
  SetSize(initialSize);
}

void MultiplierSplash::Randomize() {
  Entity& e = GetEntity();
  // The draws come in this order: tilt, x, y, next interval.
  e.SetRotation(baseAngle_ + Random::Value() * angleVariation_);
  const float x = Random::Range(-positionVariation_.x, positionVariation_.x);
  const float y = Random::Range(-positionVariation_.y, positionVariation_.y);
  e.SetPosition(Vec3(basePosition_.x + x, basePosition_.y + y, 0.0f));
  // A frequency of 5 with a variation of 1 gives an interval between 1/6 and 1/4 second. The
  // variation has to stay below the frequency to keep the interval positive.
  timeToNextRandomization_ = 1.0f / (frequency_ + Random::Range(-frequencyVariation_, frequencyVariation_));
}

void MultiplierSplash::FrameStep() {
  const float dt = Time::DeltaTime();
  timeToNextRandomization_ -= dt;
  if (timeToNextRandomization_ <= 0.0f) Randomize();
  if (shrinkProgress_ < 1.0f) {
    shrinkProgress_ += shrinkSpeed_ * dt;
    // Squaring makes the shrink start slowly and speed up. With size 1.3 and 0.2 seconds, after
    // 0.1 seconds the progress is 0.5, w is 0.25 and the size 1.225. The clamp stops a long frame
    // from overshooting size 1.
    const float w = std::clamp(shrinkProgress_ * shrinkProgress_, 0.0f, 1.0f);
    SetSize(initialSize + (1.0f - initialSize) * w);
  }
}

void MultiplierSplash::SetSize(float size) { GetEntity().SetLocalScale(Vec3(size, size, 1.0f)); }

}  // namespace grondel
