#include "progress/Skill.h"

#include "platform/data/FieldCodec.h"
#include "platform/render/Sprite.h"

namespace grondel {

void Skill::Level::Describe(TypeBuilder<Level>& t) { t.Field("name", &Level::name).Field("cost", &Level::cost, -1000000000, 1000000000); }

void Skill::Describe(TypeBuilder<Skill>& t) {
  t.Field("name", &Skill::name)
      .Field("description", &Skill::description)
      .Field("skillType", &Skill::skillType)
      .Field("iconSprite", &Skill::iconSprite)
      .Field("levels", &Skill::levels)
      .Field("requiredOtherSkill", &Skill::requiredOtherSkill)
      .Field("requiredOtherSkillLevel", &Skill::requiredOtherSkillLevel, 0, 1000);
}

int Skill::GetNextLevelCost() const {
  // A negative level (never saved by the game) counts as not bought.
  if (!HasNextLevel()) return 0;
  return levels[static_cast<size_t>(level < 0 ? 0 : level)].cost;
}

bool Skill::IsOtherSkillRequirementSatisfied() const {
  return !requiredOtherSkillRef || requiredOtherSkillRef->level >= requiredOtherSkillLevel;
}

bool Skill::CanAffordNextLevel(int coins) const {
  return HasNextLevel() && IsOtherSkillRequirementSatisfied() && coins >= GetNextLevelCost();
}

}  // namespace grondel
