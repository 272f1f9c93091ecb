#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "progress/SkillType.h"

namespace grondel {

class Sprite;

/// A skill bought in levels: its name, the levels with their prices, and an optional requirement on
/// another skill. The eight skill kinds add their value curves.
struct Skill {
  GRONDEL_RECORD(Skill)

  /// One buyable level.
  struct Level {
    static constexpr const char* TYPE_NAME = "Skill.Level";
    static void Describe(TypeBuilder<Level>& t);

    /// Shown in the skills menu once this level is reached; empty: the skill's name.
    std::string name;
    /// Coins to buy it.
    int cost = 0;
  };

  std::string name;
  /// One line for the skills menu: what the skill does for the hero, in a player's words.
  std::string description;
  SkillType skillType = SkillType::None;
  /// Shown in the skills menu; none: the row keeps the icon its scene gives it.
  Sprite* iconSprite = nullptr;
  /// Entry i describes level i + 1.
  std::vector<Level> levels;
  /// The skill that must have reached `requiredOtherSkillLevel` before this one can be bought; None (or
  /// this skill itself) for no requirement.
  SkillType requiredOtherSkill = SkillType::None;
  int requiredOtherSkillLevel = 0;

  /// Linked by GameData from `requiredOtherSkill`; null when there is no requirement.
  const Skill* requiredOtherSkillRef = nullptr;
  /// The current level, a copy of the save record's (0: not bought).
  int level = 0;

  int GetMaxLevel() const { return static_cast<int>(levels.size()); }
  /// The level a beginner has without buying anything (SkillRow::lowestLevel): 1 for the speed and the
  /// four ground attacks, 0 for the others.
  int GetLowestLevel() const;
  /// A saved level as a run plays it: between GetLowestLevel() and GetMaxLevel(). A record can hold
  /// levels no purchase gives (from a longer level list, or edited); they are read as the nearest one.
  int ClampLevel(int savedLevel) const;
  bool HasNextLevel() const { return level < GetMaxLevel(); }
  /// The price of the next level; 0 at the last level.
  int GetNextLevelCost() const;
  bool IsOtherSkillRequirementSatisfied() const;
  bool CanAffordNextLevel(int coins) const;
};

}  // namespace grondel
