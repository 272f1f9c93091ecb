#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

class Graphic;

/// Fades every image and text under its entity together, from the alphas the scene gives them: the main
/// menu clearing out of the way once the run starts.
class UiGroupFade : public Component {
  GRONDEL_COMPONENT(UiGroupFade)
 public:
  void OnCreate() override;
  void FrameStep() override;

  /// Fades from full to none over `duration` seconds of scaled time (at once when 0 or less).
  void FadeOut(float duration);

 private:
  void SetAlpha(float alpha);

  std::vector<Ref<Graphic>> graphics_;
  std::vector<float> baseAlphas_;
  float alpha_ = 1.0f;
  float speed_ = 0.0f;
};

}  // namespace grondel
