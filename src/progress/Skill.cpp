#include "progress/Skill.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/render/Sprite.h"
#include "progress/SkillTable.h"

namespace grondel {

void Skill::Level::Describe(TypeBuilder<Level>& t) { t.Field("name", &Level::name).Field("cost", &Level::cost, -1000000000, 1000000000); }

void Skill::Describe(TypeBuilder<Skill>& t) {
  t.Field("name", &Skill::name)
      .Field("description", &Skill::description)
      .Field("skillType", &Skill::skillType)
      .Field("iconSprite", &Skill::iconSprite, OPTIONAL_REF)
      .Field("levels", &Skill::levels)
      .Field("requiredOtherSkill", &Skill::requiredOtherSkill)
      .Field("requiredOtherSkillLevel", &Skill::requiredOtherSkillLevel, 0, 1000);
}

int Skill::GetLowestLevel() const { return SkillRowOf(skillType).lowestLevel; }

int Skill::ClampLevel(int savedLevel) const {
  const int highest = GetMaxLevel();
  return std::clamp(savedLevel, std::min(GetLowestLevel(), highest), highest);
}

int Skill::GetNextLevelCost() const {
  // A negative level (never saved by the game) counts as not bought.
  if (!HasNextLevel()) return 0;
  // At level 2 this reads levels[2], the price of level 3.
  return levels[static_cast<size_t>(level < 0 ? 0 : level)].cost;
}

bool Skill::IsOtherSkillRequirementSatisfied() const {
  return !requiredOtherSkillRef || requiredOtherSkillRef->level >= requiredOtherSkillLevel;
}

bool Skill::CanAffordNextLevel(int coins) const {
  // HasNextLevel has to be tested here: at the last level the price is 0, which 0 coins would
  // already meet.
  return HasNextLevel() && IsOtherSkillRequirementSatisfied() && coins >= GetNextLevelCost();
}

}  // namespace grondel
