#include "progress/SkillTable.h"

#include "progress/GameData.h"
#include "progress/SaveData.h"

namespace grondel {
namespace {

template <auto FIELD>
const Skill* CatalogueSkill(const GameData& data) {
  return &(data.*FIELD);
}

constexpr std::array<SkillRow, SKILL_ROWS_COUNT> ROWS = {{
    {SkillType::None, "", "", nullptr, nullptr, 0},
    {SkillType::Speed, "speed", "speedLevel", &CatalogueSkill<&GameData::speed>, &SaveData::speedLevel, 1},
    {SkillType::Fury, "fury", "furyLevel", &CatalogueSkill<&GameData::fury>, &SaveData::furyLevel, 0},
    {SkillType::Attack1, "attack1", "attack1Level", &CatalogueSkill<&GameData::attack1>, &SaveData::attack1Level, 1},
    {SkillType::Attack2, "attack2", "attack2Level", &CatalogueSkill<&GameData::attack2>, &SaveData::attack2Level, 1},
    {SkillType::Attack3, "attack3", "attack3Level", &CatalogueSkill<&GameData::attack3>, &SaveData::attack3Level, 1},
    {SkillType::Attack4, "attack4", "attack4Level", &CatalogueSkill<&GameData::attack4>, &SaveData::attack4Level, 1},
    {SkillType::Jump, "jump", "jumpLevel", &CatalogueSkill<&GameData::jump>, &SaveData::jumpLevel, 0},
    {SkillType::JumpAttack, "jumpAttack", "jumpAttackLevel", &CatalogueSkill<&GameData::jumpAttack>, &SaveData::jumpAttackLevel, 0},
    {SkillType::DoubleJumpAttack, "doubleJumpAttack", "doubleJumpAttackLevel", &CatalogueSkill<&GameData::doubleJumpAttack>, &SaveData::doubleJumpAttackLevel, 0},
    {SkillType::Roll, "rollAttack", "rollAttackLevel", &CatalogueSkill<&GameData::rollAttack>, &SaveData::rollAttackLevel, 0},
    {SkillType::Lives, "lives", "livesLevel", &CatalogueSkill<&GameData::lives>, &SaveData::livesLevel, 0},
    {SkillType::Bonus, "bonus", "bonusLevel", &CatalogueSkill<&GameData::bonus>, &SaveData::bonusLevel, 0},
}};

constexpr bool EachRowSitsAtItsType() {
  for (size_t i = 0; i < ROWS.size(); ++i) {
    if (static_cast<size_t>(ROWS[i].type) != i) return false;
  }
  return true;
}
static_assert(EachRowSitsAtItsType(), "the rows follow SkillType's values");

}  // namespace

const SkillRow& SkillRowOf(SkillType type) {
  const auto index = static_cast<size_t>(type);
  return index < ROWS.size() ? ROWS[index] : ROWS[0];
}

}  // namespace grondel
