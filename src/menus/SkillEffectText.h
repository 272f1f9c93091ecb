#pragma once

#include <string>

namespace grondel {

class GameData;
struct Skill;

/// What a level of a skill does, in figures the player can weigh, read from the catalogue's curves:
/// "speed ×1.13", "2 spare lives, 2.5 s unhurt", "fury in 18 kills, lasts 6 s". Figures that compare
/// (reach +14%) compare with the level before and are left out when that level is 0.
class SkillEffectText {
 public:
  /// The figures of `level` of that skill of the catalogue (its skill type picks the curves); empty for a
  /// level outside 1..maximum or a skill whose curves say nothing that level changes.
  static std::string ForLevel(const GameData& data, const Skill& skill, int level);

  /// A multiplier with at most two decimals, trailing zeros dropped: "×1.5", "×1.13", "×2".
  static std::string Times(float value);
  /// Seconds with at most two decimals: "2.5 s", "0.15 s", "6 s".
  static std::string Seconds(float value);
  /// The rise from `before` to `after` in whole percent, "+14%"; empty when it does not rise or before is 0.
  static std::string Rise(float before, float after);
};

}  // namespace grondel
