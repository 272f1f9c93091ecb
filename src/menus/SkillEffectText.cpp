#include "menus/SkillEffectText.h"

#include <cmath>
#include <cstdio>
#include <array>
#include <initializer_list>

#include "progress/GameData.h"
#include "progress/SkillTable.h"

namespace grondel {
namespace {

/// At most two decimals, without trailing zeros.
std::string Decimal(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string Join(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += ", ";
    out += p;
  }
  return out;
}

/// "reach +14%" or empty.
std::string Labelled(const char* label, const std::string& figure) {
  return figure.empty() ? std::string() : std::string(label) + " " + figure;
}

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// What each skill's level gives, in the catalogue's figures; `level` is at least 1.

std::string SpeedText(const GameData& d, int level) { return "speed " + SkillEffectText::Times(d.speed.GetSpeed(level)); }

std::string LivesText(const GameData& d, int level) {
  return Join({Count(d.lives.GetLivesCount(level), "spare life", "spare lives"),
               SkillEffectText::Seconds(d.lives.GetImmortalityDuration(level)) + " unhurt"});
}

std::string FuryText(const GameData& d, int level) {
  return Join({"fury in " + Count(d.fury.GetEnemiesCount(level), "kill", "kills"),
               "lasts " + SkillEffectText::Seconds(d.fury.GetDuration(level))});
}

std::string BonusText(const GameData& d, int level) {
  return Join({"coins " + SkillEffectText::Times(d.bonus.GetCoinsMultiplier(level)),
               "fury " + SkillEffectText::Times(d.bonus.GetFuryMultiplier(level))});
}

template <GroundAttackSkill GameData::*ATTACK>
std::string GroundAttackText(const GameData& d, int level) {
  const GroundAttackSkill& a = d.*ATTACK;
  return Join({Labelled("reach", SkillEffectText::Rise(a.GetHitCheckRadius(level - 1), a.GetHitCheckRadius(level))),
               "hits " + SkillEffectText::Seconds(a.GetAttackDuration(level))});
}

std::string JumpText(const GameData& d, int level) {
  const JumpSkill& j = d.jump;
  return Join({Labelled("jump", SkillEffectText::Rise(j.GetJumpForce(level - 1), j.GetJumpForce(level))),
               Labelled("double jump", SkillEffectText::Rise(j.GetDoubleJumpForce(level - 1), j.GetDoubleJumpForce(level)))});
}

template <JumpAttackSkill GameData::*ATTACK>
std::string JumpAttackText(const GameData& d, int level) {
  const JumpAttackSkill& a = d.*ATTACK;
  return Join({Labelled("impact", SkillEffectText::Rise(a.GetHitCheckRadius(level - 1), a.GetHitCheckRadius(level))),
               SkillEffectText::Seconds(a.GetAfterLandingDuration(level)) + " on landing"});
}

std::string RollText(const GameData& d, int level) {
  const RollAttackSkill& r = d.rollAttack;
  return Join({Count(r.GetRollsCount(level), "roll", "rolls"),
               Labelled("reach", SkillEffectText::Rise(r.GetHitCheckRadius(level - 1), r.GetHitCheckRadius(level)))});
}

using EffectText = std::string (*)(const GameData& d, int level);

/// Indexed by SkillType: None has no text.
constexpr std::array<EffectText, SKILL_ROWS_COUNT> EFFECT_TEXTS = {
    nullptr,                                       // None
    &SpeedText,                                    // Speed
    &FuryText,                                     // Fury
    &GroundAttackText<&GameData::attack1>,         // Attack1
    &GroundAttackText<&GameData::attack2>,         // Attack2
    &GroundAttackText<&GameData::attack3>,         // Attack3
    &GroundAttackText<&GameData::attack4>,         // Attack4
    &JumpText,                                     // Jump
    &JumpAttackText<&GameData::jumpAttack>,        // JumpAttack
    &JumpAttackText<&GameData::doubleJumpAttack>,  // DoubleJumpAttack
    &RollText,                                     // Roll
    &LivesText,                                    // Lives
    &BonusText,                                    // Bonus
};
static_assert(static_cast<int>(SkillType::Bonus) == SKILL_ROWS_COUNT - 1, "one text per SkillType");

}  // namespace

std::string SkillEffectText::Times(float value) { return "\u00D7" + Decimal(value); }

std::string SkillEffectText::Seconds(float value) { return Decimal(value) + " s"; }

std::string SkillEffectText::Rise(float before, float after) {
  if (!(before > 0.0f) || !(after > before)) return {};
  const long percent = std::lround((after / before - 1.0f) * 100.0f);
  return percent > 0 ? "+" + std::to_string(percent) + "%" : std::string();
}

std::string SkillEffectText::ForLevel(const GameData& d, const Skill& skill, int level) {
  if (level < 1 || level > skill.GetMaxLevel()) return {};
  const auto index = static_cast<size_t>(skill.skillType);
  const EffectText text = index < EFFECT_TEXTS.size() ? EFFECT_TEXTS[index] : nullptr;
  return text ? text(d, level) : std::string();
}

}  // namespace grondel
