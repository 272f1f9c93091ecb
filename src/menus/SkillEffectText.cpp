#include "menus/SkillEffectText.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "progress/GameData.h"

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
  const int before = level - 1;
  switch (skill.skillType) {
    case SkillType::Speed: return "speed " + Times(d.speed.GetSpeed(level));
    case SkillType::Lives:
      return Join({Count(d.lives.GetLivesCount(level), "spare life", "spare lives"),
                   Seconds(d.lives.GetImmortalityDuration(level)) + " unhurt"});
    case SkillType::Fury:
      return Join({"fury in " + Count(d.fury.GetEnemiesCount(level), "kill", "kills"),
                   "lasts " + Seconds(d.fury.GetDuration(level))});
    case SkillType::Bonus:
      return Join({"coins " + Times(d.bonus.GetCoinsMultiplier(level)),
                   "fury " + Times(d.bonus.GetFuryMultiplier(level))});
    case SkillType::Attack1:
    case SkillType::Attack2:
    case SkillType::Attack3:
    case SkillType::Attack4: {
      const GroundAttackSkill& a = skill.skillType == SkillType::Attack1   ? d.attack1
                                   : skill.skillType == SkillType::Attack2 ? d.attack2
                                   : skill.skillType == SkillType::Attack3 ? d.attack3
                                                                           : d.attack4;
      return Join({Labelled("reach", Rise(a.GetHitCheckRadius(before), a.GetHitCheckRadius(level))),
                   "hits " + Seconds(a.GetAttackDuration(level))});
    }
    case SkillType::Jump:
      return Join({Labelled("jump", Rise(d.jump.GetJumpForce(before), d.jump.GetJumpForce(level))),
                   Labelled("double jump", Rise(d.jump.GetDoubleJumpForce(before), d.jump.GetDoubleJumpForce(level)))});
    case SkillType::JumpAttack:
    case SkillType::DoubleJumpAttack: {
      const JumpAttackSkill& a = skill.skillType == SkillType::JumpAttack ? d.jumpAttack : d.doubleJumpAttack;
      return Join({Labelled("impact", Rise(a.GetHitCheckRadius(before), a.GetHitCheckRadius(level))),
                   Seconds(a.GetAfterLandingDuration(level)) + " on landing"});
    }
    case SkillType::Roll:
      return Join({Count(d.rollAttack.GetRollsCount(level), "roll", "rolls"),
                   Labelled("reach", Rise(d.rollAttack.GetHitCheckRadius(before), d.rollAttack.GetHitCheckRadius(level)))});
    case SkillType::None: break;
  }
  return {};
}

}  // namespace grondel
