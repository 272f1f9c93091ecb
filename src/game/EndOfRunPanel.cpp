#include "game/EndOfRunPanel.h"

#include <algorithm>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"
#include "progress/Skill.h"

namespace grondel {

void EndOfRunPanel::Describe(TypeBuilder<EndOfRunPanel>& t) {
  t.Field("newBest", &EndOfRunPanel::newBest)
      .Field("coinsText", &EndOfRunPanel::coinsText)
      .Field("skillText", &EndOfRunPanel::skillText);
}
GRONDEL_REGISTER_COMPONENT(EndOfRunPanel);

void EndOfRunPanel::OnCreate() {
  std::vector<Graphic*> graphics;
  GetEntity().GetComponentsInChildren(graphics, true);
  for (Graphic* g : graphics) {
    graphics_.emplace_back(g);
    baseAlphas_.push_back(g->color.a);
  }
}

void EndOfRunPanel::Show(bool beatRecord, int coinsEarned, const Skill* affordable, float duration) {
  GetEntity().SetActive(true);
  if (newBest) newBest->SetActive(beatRecord);
  if (Text* text = coinsText.Get()) text->SetText("+" + std::to_string(coinsEarned) + (coinsEarned == 1 ? " coin" : " coins"));
  if (Text* text = skillText.Get()) {
    text->GetEntity().SetActive(affordable != nullptr);
    if (affordable) {
      text->SetText(affordable->name + " in the tent: " + std::to_string(affordable->GetNextLevelCost()));
    }
  }
  progress_ = duration > 0.0f ? 0.0f : 1.0f;
  speed_ = duration > 0.0f ? 1.0f / duration : 1.0f;
  SetAlpha(progress_);
}

void EndOfRunPanel::Hide() { GetEntity().SetActive(false); }

void EndOfRunPanel::FrameStep() {
  if (progress_ >= 1.0f) return;
  progress_ = std::min(1.0f, progress_ + speed_ * Time::UnscaledDeltaTime());
  SetAlpha(progress_);
}

void EndOfRunPanel::SetAlpha(float alpha) {
  for (size_t i = 0; i < graphics_.size(); ++i) {
    if (Graphic* g = graphics_[i].Get()) g->color.a = baseAlphas_[i] * alpha;
  }
}

}  // namespace grondel
