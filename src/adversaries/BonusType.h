#pragma once

#include <array>

#include "platform/core/Component.h"

namespace grondel {

/// What a bonus gives the hero.
enum class BonusType {
  Coins = 0,
  Fury = 1,
};

constexpr auto EnumNames(BonusType*) {
  return std::array{EnumName<BonusType>{"Coins", BonusType::Coins}, EnumName<BonusType>{"Fury", BonusType::Fury}};
}

}  // namespace grondel
