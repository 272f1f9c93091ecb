/*
 * Builds and copies the hero's colour choices so that both the constructor and Clone size the
 * colours by GetColorsCount, the one table of counts.
 */
#include "progress/Customization.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"

namespace grondel {

// A record that is read in replaces the colours as a whole, so their count is checked afterwards,
// in GameData::Validate.
void Customization::Describe(TypeBuilder<Customization>& t) {
  t.Field("name", &Customization::name).Field("colors", &Customization::colors).Field("type", &Customization::type);
}

// Members initialise in declaration order, colors before type, so the size must come from the
// parameter and not from the member.
Customization::Customization(CustomizationType customizationType)
    : colors(static_cast<size_t>(GetColorsCount(customizationType)), Color(0, 0, 0, 0)), type(customizationType) {}

Customization Customization::Clone() const {
  Customization clone(type);
  clone.name = name;
  // Pants with 3 colours give a clone of 5, the last two zero; with 7, the last two are dropped.
  const size_t n = std::min(colors.size(), clone.colors.size());
  std::copy_n(colors.begin(), n, clone.colors.begin());
  return clone;
}

int Customization::GetColorsCount(CustomizationType customizationType) {
  switch (customizationType) {
    case CustomizationType::Skin: return 5;
    case CustomizationType::Hair: return 1;
    case CustomizationType::Pants: return 5;
    case CustomizationType::Weapon: return 3;
    case CustomizationType::Jewelry: return 1;
  }
  // Reached only by a value outside the enum, which then gets no colours.
  return 0;
}

}  // namespace grondel
