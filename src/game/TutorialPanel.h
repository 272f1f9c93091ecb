#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace grondel {

class Material;

/// A blinking hint panel (jump, attack) shown at the start of a run until the player has done the step
/// often enough. Its images share one copy of `material`, whose alpha is the share of steps still to do
/// times the blink.
class TutorialPanel : public Component {
  GRONDEL_COMPONENT(TutorialPanel)
 public:
  Material* material = nullptr;
  /// Blink cycles per second.
  float blinkSpeed = 1.0f;
  /// Depth of the blink: the factor swings between 1 − blinkStrength and 1.
  float blinkStrength = 0.7f;

  void OnCreate() override;
  void FrameStep() override;

  void ShowTutorial(int maxSteps);
  void SetRemainingSteps(int remainingSteps);
  void HideTutorial();
  void UpdateOpacity();

  float GetOpacity() const { return opacity_; }
  float GetBlinkOpacity() const { return blinkOpacity_; }
  Material* GetMaterialInstance() const { return materialInstance_.get(); }

 private:
  std::shared_ptr<Material> materialInstance_;
  float blinkProgress_ = 0.0f;
  float opacity_ = 1.0f;
  float blinkOpacity_ = 0.0f;
  int maxSteps_ = 1;
};

}  // namespace grondel
