#pragma once

#include <array>

#include "platform/core/TypeInfo.h"

namespace grondel {

/// The five parts of the hero whose colours the player chooses.
enum class CustomizationType {
  Skin = 0,
  Hair = 1,
  Pants = 2,
  Weapon = 3,
  Jewelry = 4,
};

constexpr auto EnumNames(CustomizationType*) {
  using E = EnumName<CustomizationType>;
  return std::array{E{"Skin", CustomizationType::Skin}, E{"Hair", CustomizationType::Hair},
                    E{"Pants", CustomizationType::Pants}, E{"Weapon", CustomizationType::Weapon},
                    E{"Jewelry", CustomizationType::Jewelry}};
}

}  // namespace grondel
