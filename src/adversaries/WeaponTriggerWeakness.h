#pragma once

#include <array>

#include "platform/core/TypeInfo.h"

namespace grondel {

/// The air attack of the hero during which an enemy's weapon does him no harm: with `JumpAttack` a jump
/// attack or a double-jump attack passes through it, with `DoubleJumpAttack` only a double-jump attack,
/// with `None` nothing does (his fury, immortality and lives still apply).
enum class WeaponTriggerWeakness { None = 0, JumpAttack = 1, DoubleJumpAttack = 2 };

constexpr auto EnumNames(WeaponTriggerWeakness*) {
  using E = EnumName<WeaponTriggerWeakness>;
  return std::array{E{"None", WeaponTriggerWeakness::None}, E{"JumpAttack", WeaponTriggerWeakness::JumpAttack},
                    E{"DoubleJumpAttack", WeaponTriggerWeakness::DoubleJumpAttack}};
}

}  // namespace grondel
