#pragma once

#include <vector>

namespace grondel {

struct GrondelAnim;

/// The numbers the hero plays with, derived from the skill levels of the save record
/// (GameState::instance->saveData) through the skill curves of the catalogue (GameData::instance). Held
/// by value in GrondelController::stats; rebuilt wholesale by every Init (the hero's creation, and
/// GrondelController::UpdateStats after each purchase in the skills menu). A record that was never
/// initialised holds zeros, false and empty arrays. The levels are clamped to their skills' levels
/// (GameData::GetSkillLevel); the curves define every value.
///
/// Ground attack i + 1 (i = 0..3) is GameData::attack1..attack4 at attack1Level..attack4Level; its
/// entries in the three ground-attack arrays are at index i.
struct GrondelStats {
  float speed = 0.0f;
  /// Spare lives at the start of a run.
  int lives = 0;
  /// Seconds of immortality after a lost life.
  float immortalityDuration = 0.0f;
  bool hasFury = false;
  int fury = 0;
  float furyDuration = 0.0f;
  /// Kills that fill the fury meter.
  int furyEnemiesCount = 0;
  float furyParticlesMultiplier = 0.0f;
  float furyChargeParticlesMultiplier = 0.0f;
  /// World units.
  float furyHitCheckRadius = 0.0f;
  float furySpeedMultiplier = 0.0f;
  float furyFxRadius = 0.0f;
  float furyBurstSlowDownDuration = 0.0f;
  float furyBurstFxRadius = 0.0f;
  float furyBurstFxDuration = 0.0f;
  float furyBurstFxParticlesMultiplier = 0.0f;
  float furyBurstFxParticlesSize = 0.0f;
  float bonusCoinsMultiplier = 0.0f;
  float bonusFuryMultiplier = 0.0f;
  /// World units, one entry per ground attack.
  std::vector<float> groundAttacksHitCheckRadius;
  /// Seconds, one entry per ground attack (the speed skill shortens them).
  std::vector<float> groundAttacksDuration;
  /// Levels above 2 destroy what the attack could not otherwise break.
  std::vector<bool> groundAttacksUnstoppable;
  float jumpAttackHitCheckRadius = 0.0f;
  float jumpAttackAfterLandingDuration = 0.0f;
  float doubleJumpAttackHitCheckRadius = 0.0f;
  float doubleJumpAttackAfterLandingDuration = 0.0f;
  /// The double-jump attack's radius at its last level, whatever level was bought.
  float finalHitDoubleJumpAttackHitCheckRadius = 0.0f;
  int rollsCount = 0;
  float rollAttackHitCheckRadius = 0.0f;
  /// Forces applied for one physics step (Δv = F / m × step).
  float jumpForce = 0.0f;
  float doubleJumpForce = 0.0f;
  float jumpAttackForce = 0.0f;
  float doubleJumpAttackForce = 0.0f;
  bool canJump = false;
  bool canDoubleJump = false;
  bool canJumpAttack = false;
  bool canDoubleJumpAttack = false;

  /// Fills every field from the save record's levels; with `maximizeStats` it first raises those levels
  /// to their maxima (MaximizeStats). Switches the ground attacks' weapon effects of `anim` by level.
  /// Needs GameState::instance and GameData::instance.
  void Init(GrondelAnim& anim, bool maximizeStats);
  /// Raises the twelve skill levels of the save record itself to each skill's last level; they are
  /// written with the next save.
  static void MaximizeStats();
};

}  // namespace grondel
