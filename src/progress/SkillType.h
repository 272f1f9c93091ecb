/*
 * Fixes the number of each skill and pairs it with its name in text, so a new enumerator needs an
 * entry in both lists.
 */
#pragma once

#include <array>

#include "platform/core/TypeInfo.h"

namespace grondel {

/// The twelve skills, as designer data names them (by name or by value).
enum class SkillType {
  None = 0,
  Speed = 1,
  Fury = 2,
  Attack1 = 3,
  Attack2 = 4,
  Attack3 = 5,
  Attack4 = 6,
  Jump = 7,
  JumpAttack = 8,
  DoubleJumpAttack = 9,
  Roll = 10,
  Lives = 11,
  Bonus = 12,
};

// The pointer parameter is unnamed and never read; its type alone selects this overload for
// SkillType.
constexpr auto EnumNames(SkillType*) {
  using E = EnumName<SkillType>;
  // The array's size is deduced from the entries, so adding one needs no count to be changed.
  return std::array{E{"None", SkillType::None},
                    E{"Speed", SkillType::Speed},
                    E{"Fury", SkillType::Fury},
                    E{"Attack1", SkillType::Attack1},
                    E{"Attack2", SkillType::Attack2},
                    E{"Attack3", SkillType::Attack3},
                    E{"Attack4", SkillType::Attack4},
                    E{"Jump", SkillType::Jump},
                    E{"JumpAttack", SkillType::JumpAttack},
                    E{"DoubleJumpAttack", SkillType::DoubleJumpAttack},
                    E{"Roll", SkillType::Roll},
                    E{"Lives", SkillType::Lives},
                    E{"Bonus", SkillType::Bonus}};
}

}  // namespace grondel
