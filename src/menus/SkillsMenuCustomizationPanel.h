#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "progress/CustomizationType.h"

namespace grondel {

class Button;
class Image;
class Text;

/// A colour picker of the skills menu (SkillsMenuController::CustomizationPanel) for one part of the
/// hero: two arrows that step through that part's choices, wrapping round at both ends, and a swatch
/// that shows the chosen colour, and the chosen choice's name from the catalogue.
struct SkillsMenuCustomizationPanel {
  static constexpr const char* TYPE_NAME = "SkillsMenuController.CustomizationPanel";
  static void Describe(TypeBuilder<SkillsMenuCustomizationPanel>& t);

  /// The left arrow (the field's name is spelled so in the scenes).
  Ref<Button> prevoiusButton;
  Ref<Button> nextButton;
  /// Shows the chosen choice's colour at `swatchColorIndex` (none: no swatch).
  Ref<Image> swatchImage;
  int swatchColorIndex = 0;
  /// Shows the chosen choice's name (none: no name shown).
  Ref<Text> nameLabel;

  CustomizationType customizationType = CustomizationType::Skin;
  /// The names of that part's choices, in list order.
  std::vector<std::string> names;
  /// The chosen one.
  int index = 0;

  /// (count + index - 1) mod count, and (index + 1) mod count; nothing without names.
  void StepBack();
  void StepForward();
  /// Shows the chosen colour on the swatch and its name on the label.
  void UpdateSwatch() const;
};

}  // namespace grondel
