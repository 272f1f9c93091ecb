#pragma once

#include "hero/GrondelController.h"
#include "progress/SkillType.h"

namespace grondel {

struct Skill;

/// The hero in front of his tent in the skills and info menus, where he shows the skill the player looks
/// at: he runs for speed, rages for fury, swings each ground attack, jumps, dives from a jump or a double
/// jump, jumps and rolls, or strikes his victory pose for lives and bonus. Each demonstration repeats every
/// `autoRepeatDuration` seconds, except that the airborne ones hold the timer (at 0 during a first ascent,
/// at half during the dive) and the landing restarts it. The levels come from the save record, with a floor
/// of 1 (2 for the double jump), so that a skill not bought yet can be previewed; a saved level above the
/// skill's maximum counts as the maximum.
///
/// Entered through GrondelController::SkillsMenuMode from any state, and left only with the scene. The
/// controller's own ground check and physics step do nothing here: the state probes the ground itself in
/// its frame step. The skill changes only at the start of a demonstration, never in a jump, a dive or an
/// ascent; the latest request waits in `nextSkill`.
class SkillsMenuState : public GrondelController::IState {
 public:
  SkillsMenuState(GrondelController& owner, GrondelAnim& facade) : IState(owner), anim(facade) {}
  GrondelController::State GetId() const override { return GrondelController::State::SkillsMenu; }
  /// Stands idle on the ground.
  void Enter() override;
  void FrameStep() override;
  /// Asks for a skill (None: idle). Taken at the next frame step when the current demonstration allows
  /// a switch, else when it ends.
  void ShowSkill(SkillType skillType) override;
  void OnRollAnimationFinished() override;
  void OnLanded() override;

  void PlayCurrentAnimation();
  void PlayIdleAnimation();
  void PlayRunAnimation();
  void PlayFuryAnimation();
  void PlayGroundAttackAnimation(int index);
  void PlayJumpAnimation();
  void PlayJumpAttackAnimation();
  void PlayDoubleJumpAttackAnimation();
  void PlayRollAnimation();
  void PlayGroundRollAnimation();
  void PlayLivesAnimation();
  void PlayBonusAnimation();
  /// The fury particles off and the tint back to white over 2 s.
  void StopFuryEffects();
  void UpdateAnimation();
  /// The ground probe of the controller, run here; a landing calls OnLanded.
  void UpdateGrounded();
  void UpdateJumpAnimation();
  void UpdateJumpAttackAnimation();
  void UpdateDoubleJumpAttackAnimation();
  void UpdateRollAttackAnimation();
  /// Whether the demonstration running now may give way to another skill.
  bool CanSwitchAnimation() const;

  /// The level a skill is shown at: the save record's, at least 1 and at most the skill's maximum.
  static int DemonstrationLevel(const Skill& skill, int savedLevel);
  /// The level the double jump is shown at: the jump's, at least 2 and at most its maximum.
  static int DoubleJumpDemonstrationLevel(const Skill& jump, int savedJumpLevel);

  // Read by tests and the menus.
  SkillType GetCurrentSkill() const { return currentSkill; }
  float GetAutoRepeatProgress() const { return autoRepeatProgress; }
  bool IsFuryEffectsActive() const { return furyEffectsActive; }
  int GetRemainingRollsCount() const { return remainingRollsCount; }
  bool IsGrounded() const { return grounded; }
  bool IsJumpAttackAscending() const { return jumpAttackAscending; }
  bool IsDoubleJumpAttackAscending() const { return doubleJumpAttackAscending; }
  bool IsRollAttackAscending() const { return rollAttackAscending; }

  /// Period of the automatic repetition, seconds.
  float autoRepeatDuration = 1.5f;
  /// Ascent before the jump attack's dive.
  float jumpAttackAscendDuration = 0.5f;
  /// Ascent before the double jump, and after it before the dive, of the double-jump attack.
  float doubleJumpAttackFirstAscendDuration = 0.6f;
  float doubleJumpAttackAscendDuration = 0.3f;
  /// Ascent before the double jump of the roll demonstration.
  float rollAttackFirstAscendDuration = 0.6f;

 private:
  /// Adds an upward force for one step after cutting the vertical speed (a jump or a double jump).
  void Leap(float force);
  int LevelOf(SkillType type) const;
  float JumpForce() const;
  float DoubleJumpForce() const;

  GrondelAnim& anim;
  SkillType currentSkill = SkillType::None;
  SkillType nextSkill = SkillType::None;
  float autoRepeatProgress = 0.0f;
  bool furyEffectsActive = false;
  int remainingRollsCount = 0;
  bool grounded = true;
  bool jumpAttackAscending = true;
  float jumpAttackProgress = 0.0f;
  bool doubleJumpAttackAscending = true;
  float doubleJumpAttackProgress = 0.0f;
  bool rollAttackAscending = true;
  float rollAttackProgress = 0.0f;
};

}  // namespace grondel
