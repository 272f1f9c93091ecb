#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "progress/CustomizationType.h"

namespace grondel {

/// One colour choice for a part of the hero: the colours that replace that part's palette entries.
struct Customization {
  GRONDEL_RECORD(Customization)

  /// The key under which the choice is saved.
  std::string name;
  /// Exactly GetColorsCount(type) colours, in the order of the hero's palette mapping for the part.
  std::vector<Color> colors;
  CustomizationType type = CustomizationType::Skin;

  Customization() = default;
  /// An unnamed customization of that type with all its colours zero.
  explicit Customization(CustomizationType customizationType);

  /// The same type, name and colours; always exactly GetColorsCount(type) colours.
  Customization Clone() const;

  /// Colours a customization of that type holds: skin 5, hair 1, pants 5, weapon 3, jewelry 1.
  static int GetColorsCount(CustomizationType customizationType);
};

}  // namespace grondel
