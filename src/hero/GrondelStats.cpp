#include "hero/GrondelStats.h"

#include <algorithm>
#include <array>

#include "hero/GrondelAnim.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "progress/SkillTable.h"

namespace grondel {

void GrondelStats::MaximizeStats() {
  GameData& data = *GameData::instance;
  SaveData& save = GameState::instance->saveData;
  for (SkillType type : SKILLS_IN_CATALOGUE_ORDER) *save.GetSkillLevel(type) = data.GetSkillForSkillType(type)->GetMaxLevel();
}

void GrondelStats::Init(GrondelAnim& anim, bool maximizeStats) {
  if (maximizeStats) MaximizeStats();
  const GameData& data = *GameData::instance;
  // The levels as a run plays them, each clamped to its skill's levels.
  SaveData save = GameState::instance->saveData;
  for (SkillType type : SKILLS_IN_CATALOGUE_ORDER) *save.GetSkillLevel(type) = data.GetSkillLevel(type, save);

  speed = data.speed.GetSpeed(save.speedLevel);
  lives = data.lives.GetLivesCount(save.livesLevel);
  immortalityDuration = data.lives.GetImmortalityDuration(save.livesLevel);
  hasFury = save.furyLevel > 0;
  const FurySkill& f = data.fury;
  const int furyLevel = save.furyLevel;
  fury = f.GetFury(furyLevel);
  furyDuration = f.GetDuration(furyLevel);
  furyEnemiesCount = f.GetEnemiesCount(furyLevel);
  furyParticlesMultiplier = f.GetParticlesMultiplier(furyLevel);
  furyChargeParticlesMultiplier = f.GetChargeParticlesMultiplier(furyLevel);
  furyHitCheckRadius = f.GetHitCheckRadius(furyLevel);
  furySpeedMultiplier = f.GetSpeedMultiplier(furyLevel);
  furyFxRadius = f.GetFxRadius(furyLevel);
  furyBurstSlowDownDuration = f.GetBurstSlowDownDuration(furyLevel);
  furyBurstFxRadius = f.GetBurstFxRadius(furyLevel);
  furyBurstFxDuration = f.GetBurstFxDuration(furyLevel);
  furyBurstFxParticlesMultiplier = f.GetBurstFxParticlesMultiplier(furyLevel);
  furyBurstFxParticlesSize = f.GetBurstFxParticlesSize(furyLevel);
  bonusCoinsMultiplier = data.bonus.GetCoinsMultiplier(save.bonusLevel);
  bonusFuryMultiplier = data.bonus.GetFuryMultiplier(save.bonusLevel);

  // One entry per ground-attack animation of the facade; the designer data names four, one per skill.
  const std::array<const GroundAttackSkill*, 4> attacks = {&data.attack1, &data.attack2, &data.attack3, &data.attack4};
  const std::array<int, 4> levels = {save.attack1Level, save.attack2Level, save.attack3Level, save.attack4Level};
  const size_t count = anim.groundAttacks.size();
  const size_t filled = std::min(count, attacks.size());
  // New arrays every time: a purchase must never be seen through arrays kept from before it.
  std::vector<float> radii(count, 0.0f);
  for (size_t i = 0; i < filled; ++i) radii[i] = attacks[i]->GetHitCheckRadius(levels[i]);
  groundAttacksHitCheckRadius = std::move(radii);
  std::vector<bool> unstoppable(count, false);
  for (size_t i = 0; i < filled; ++i) unstoppable[i] = levels[i] > 2;
  groundAttacksUnstoppable = std::move(unstoppable);
  const float durationMultiplier = data.speed.GetGroundAttackDurationMultiplier(save.speedLevel);
  std::vector<float> durations(count, 0.0f);
  for (size_t i = 0; i < filled; ++i) durations[i] = durationMultiplier * attacks[i]->GetAttackDuration(levels[i]);
  groundAttacksDuration = std::move(durations);
  for (size_t i = 0; i < filled; ++i) anim.SetGroundAttackFxLevel(static_cast<int>(i), levels[i]);

  jumpAttackHitCheckRadius = data.jumpAttack.GetHitCheckRadius(save.jumpAttackLevel);
  jumpAttackAfterLandingDuration = data.jumpAttack.GetAfterLandingDuration(save.jumpAttackLevel);
  doubleJumpAttackHitCheckRadius = data.doubleJumpAttack.GetHitCheckRadius(save.doubleJumpAttackLevel);
  doubleJumpAttackAfterLandingDuration = data.doubleJumpAttack.GetAfterLandingDuration(save.doubleJumpAttackLevel);
  finalHitDoubleJumpAttackHitCheckRadius = data.doubleJumpAttack.GetHitCheckRadius(data.doubleJumpAttack.GetMaxLevel());
  rollsCount = data.rollAttack.GetRollsCount(save.rollAttackLevel);
  rollAttackHitCheckRadius = data.rollAttack.GetHitCheckRadius(save.rollAttackLevel);
  jumpForce = data.jump.GetJumpForce(save.jumpLevel);
  doubleJumpForce = data.jump.GetDoubleJumpForce(save.jumpLevel);
  jumpAttackForce = data.jumpAttack.GetAttackForce(save.jumpAttackLevel);
  doubleJumpAttackForce = data.doubleJumpAttack.GetAttackForce(save.doubleJumpAttackLevel);
  canJump = save.jumpLevel > 0;
  canDoubleJump = save.jumpLevel > 1;
  canJumpAttack = save.jumpAttackLevel > 0;
  canDoubleJumpAttack = save.doubleJumpAttackLevel > 0;
}

}  // namespace grondel
