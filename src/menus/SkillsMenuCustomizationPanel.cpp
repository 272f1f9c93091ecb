#include "menus/SkillsMenuCustomizationPanel.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"

namespace grondel {

void SkillsMenuCustomizationPanel::Describe(TypeBuilder<SkillsMenuCustomizationPanel>& t) {
  t.Field("prevoiusButton", &SkillsMenuCustomizationPanel::prevoiusButton)
      .Field("nextButton", &SkillsMenuCustomizationPanel::nextButton)
      .Field("swatchImage", &SkillsMenuCustomizationPanel::swatchImage)
      .Field("swatchColorIndex", &SkillsMenuCustomizationPanel::swatchColorIndex)
      .Field("nameLabel", &SkillsMenuCustomizationPanel::nameLabel);
}

void SkillsMenuCustomizationPanel::StepBack() {
  const int count = static_cast<int>(names.size());
  if (count == 0) return;
  // Adding count keeps the dividend from going negative: with 5 names, index 0 gives (5 + 0 - 1) %
  // 5 = 4.
  index = (count + index - 1) % count;
}

void SkillsMenuCustomizationPanel::StepForward() {
  const int count = static_cast<int>(names.size());
  if (count == 0) return;
  index = (index + 1) % count;
}

void SkillsMenuCustomizationPanel::UpdateSwatch() const {
  const GameData* data = GameData::instance;
  if (!data) return;
  const Customization* choice = data->GetCustomization(customizationType, index);
  if (Text* label = nameLabel.Get()) label->SetText(choice ? choice->name : std::string());
  Image* swatch = swatchImage.Get();
  if (!swatch || !choice || choice->colors.empty()) return;
  const size_t c = static_cast<size_t>(swatchColorIndex) < choice->colors.size() ? static_cast<size_t>(swatchColorIndex) : 0;
  swatch->color = choice->colors[c];
}

}  // namespace grondel
