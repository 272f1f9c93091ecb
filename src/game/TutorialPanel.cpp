#include "game/TutorialPanel.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/ui/Ui.h"

namespace grondel {

void TutorialPanel::Describe(TypeBuilder<TutorialPanel>& t) {
  t.Field("material", &TutorialPanel::material)
      .Field("blinkSpeed", &TutorialPanel::blinkSpeed)
      .Field("blinkStrength", &TutorialPanel::blinkStrength);
}
GRONDEL_REGISTER_COMPONENT(TutorialPanel);

void TutorialPanel::OnCreate() {
  // A private copy, so that fading this panel leaves other users of the source material alone.
  materialInstance_ = material ? Material::Copy(*material) : Material::Create(static_cast<const Shader*>(nullptr));
  std::vector<Graphic*> graphics;
  GetEntity().GetComponentsInChildren(graphics, true);
  for (Graphic* g : graphics) g->SetMaterial(materialInstance_);
}

void TutorialPanel::ShowTutorial(int maxSteps) {
  maxSteps_ = maxSteps;
  GetEntity().SetActive(true);
  opacity_ = 1.0f;
  UpdateOpacity();
}

void TutorialPanel::SetRemainingSteps(int remainingSteps) {
  // With 3 of 4 steps left the opacity is 0.75. The divisor comes from ShowTutorial and must not
  // be 0.
  opacity_ = static_cast<float>(remainingSteps) / static_cast<float>(maxSteps_);
  UpdateOpacity();
}

void TutorialPanel::HideTutorial() { GetEntity().SetActive(false); }

void TutorialPanel::FrameStep() {
  blinkProgress_ += blinkSpeed * Time::DeltaTime();
  // Keeps only the fraction, so the phase stays below 1 and loses no precision over time.
  blinkProgress_ -= std::floor(blinkProgress_);
  // With a strength of 0.7 phase 0 gives the dimmest value, 0.3, and phase 0.5 gives 1.
  blinkOpacity_ = 1.0f - blinkStrength * (0.5f * std::cos(2.0f * std::numbers::pi_v<float> * blinkProgress_) + 0.5f);
  UpdateOpacity();
}

void TutorialPanel::UpdateOpacity() {
  if (!materialInstance_) return;
  Color c = materialInstance_->GetMainColor();
  c.a = opacity_ * blinkOpacity_;
  materialInstance_->SetMainColor(c);
}

}  // namespace grondel
