#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel {

/// The combo splash: at each rise of the multiplier it jumps to `initialSize` and eases back to size 1,
/// while it jitters around its place and tilts within its angle range a few times a second. Scaled time.
class MultiplierSplash : public Component {
  GRONDEL_COMPONENT(MultiplierSplash)
 public:
  /// Scale at the start of a shake.
  float initialSize = 1.3f;
  /// Seconds to shrink back to scale 1.
  float timeToShrink = 0.2f;

  void OnSetup() override;
  void FrameStep() override;

  /// Angles in degrees; frequencies in jumps per second.
  void StartShake(Vec2 basePosition, Vec2 positionVariation, float baseAngle, float angleVariation, float frequency,
                  float frequencyVariation);
  void Randomize();
  void SetSize(float size);

 private:
  Vec2 basePosition_;
  Vec2 positionVariation_;
  float baseAngle_ = 0.0f;
  float angleVariation_ = 0.0f;
  float frequency_ = 1.0f;
  float frequencyVariation_ = 0.0f;
  float timeToNextRandomization_ = 0.0f;
  float shrinkProgress_ = 1.0f;
  float shrinkSpeed_ = 1.0f;
};

}  // namespace grondel
