/*
 * Steps an index round the names of one hero part's choices and colours the swatch from GameData.
 * Stepping changes only the index, so UpdateSwatch has to follow for the new colour to show.
 */
#include "menus/SkillsMenuCustomizationPanel.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"

namespace grondel {

void SkillsMenuCustomizationPanel::Describe(TypeBuilder<SkillsMenuCustomizationPanel>& t) {
  t.Field("prevoiusButton", &SkillsMenuCustomizationPanel::prevoiusButton)
      .Field("nextButton", &SkillsMenuCustomizationPanel::nextButton)
      .Field("swatchImage", &SkillsMenuCustomizationPanel::swatchImage)
      .Field("swatchColorIndex", &SkillsMenuCustomizationPanel::swatchColorIndex);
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
  Image* swatch = swatchImage.Get();
  const GameData* data = GameData::instance;
  if (!swatch || !data) return;
  const Customization* choice = data->GetCustomization(customizationType, index);
  if (!choice || choice->colors.empty()) return;
  // An index outside the list falls back to colour 0, a negative one too, as it becomes a huge
  // size_t.
  const size_t c = static_cast<size_t>(swatchColorIndex) < choice->colors.size() ? static_cast<size_t>(swatchColorIndex) : 0;
  swatch->color = choice->colors[c];
}

}  // namespace grondel
