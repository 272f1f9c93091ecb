#pragma once

#include <array>

#include "progress/SkillType.h"

namespace grondel {

class GameData;
struct SaveData;
struct Skill;

/// Where the game keeps one skill: the catalogue's field, the save record's level field and the level a
/// beginner has. The catalogue and the record keep their twelve fields by name (the designer data and the
/// save file are keyed by those names); everything that goes from a SkillType to one of them reads this
/// table instead of naming the fields again.
struct SkillRow {
  SkillType type = SkillType::None;
  /// The key of the skill in the catalogue's designer data ("speed"); empty in the None row.
  const char* catalogueKey = "";
  /// The key of its level in the save file ("speedLevel"); empty in the None row.
  const char* saveKey = "";
  /// The catalogue's skill of this type (GameData::speed for Speed, ...); null in the None row.
  const Skill* (*skill)(const GameData& data) = nullptr;
  /// The save record's level of this skill (SaveData::speedLevel for Speed, ...); null in the None row.
  int SaveData::*level = nullptr;
  /// The level a beginner has without buying anything: 1 for the speed and the four ground attacks (at
  /// level 0 the world would not move and the attacks would reach nothing), 0 for the others.
  int lowestLevel = 0;
};

/// One row per SkillType, at the index of the type's value (row 0 is None).
inline constexpr int SKILL_ROWS_COUNT = 13;

/// The row of that type; the None row (no skill, no level field) for values outside the twelve.
const SkillRow& SkillRowOf(SkillType type);

/// The twelve skills in the order of the catalogue's fields and of the skills menu's rows: speed, lives,
/// fury, bonus, attack1..4, jump, jumpAttack, doubleJumpAttack, rollAttack.
inline constexpr std::array<SkillType, 12> SKILLS_IN_CATALOGUE_ORDER = {
    SkillType::Speed, SkillType::Lives, SkillType::Fury, SkillType::Bonus,
    SkillType::Attack1, SkillType::Attack2, SkillType::Attack3, SkillType::Attack4,
    SkillType::Jump, SkillType::JumpAttack, SkillType::DoubleJumpAttack, SkillType::Roll};

}  // namespace grondel
