#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "autoplay/AutoplaySight.h"

namespace grondel {

/// How well the automatic player plays: how late he sees, how much of that lateness he makes up by
/// reading the motion, and how often and how badly he misjudges a moment.
struct AutoplaySkill {
  const char* name = "good";
  /// Seconds between the picture and the decision taken on it.
  float reactionTime = 0.12f;
  /// Share of the reaction time he makes up for by seeing where the moving things will be (0: none).
  float anticipation = 0.8f;
  /// Every press is off by a random amount within ± this (seconds) ...
  float timingJitter = 0.02f;
  /// ... and now and then (this chance per press) by a misjudgement within ± `misjudgement` seconds.
  float misjudgeChance = 0.05f;
  float misjudgement = 0.12f;
  /// Chance that he goes for a bonus within his reach when the way is clear.
  float bonusGreed = 0.8f;

  static AutoplaySkill Novice();
  static AutoplaySkill Good();
  static AutoplaySkill Perfect();
  /// "novice", "good" or "perfect"; nothing for another name.
  static std::optional<AutoplaySkill> FromName(std::string_view name);
};

/// What the player does with his fingers this frame.
enum class AutoplayAction { None, Jump, Attack };

/// The automatic player's judgement: from a picture seen a reaction time ago it decides whether to jump,
/// jump again in the air or attack now. It remembers its own presses (a player knows what he pressed
/// even before the picture shows it) and draws its misjudgements from a seeded source of its own, so it
/// never touches the game's random draws: a recording of its presses replays the same run.
class AutoplayBrain {
 public:
  AutoplayBrain() = default;
  AutoplayBrain(const AutoplaySkill& skill, uint64_t seed);

  /// `seen` is the picture of a reaction time ago (or older); `now` the present time on the same clock.
  AutoplayAction Decide(const AutoplaySight& seen, double now);
  /// A new run: forgets the presses of the last.
  void Reset();

  const AutoplaySkill& Skill() const { return skill_; }

  /// Time for a press to act: the input is read in the next frame and the force acts in the physics
  /// step after it.
  static constexpr float PRESS_LAG = 1.0f / 60.0f + 0.02f;
  /// The hero's body: half its width, its height.
  static constexpr float HERO_HALF_WIDTH = 5.5f;
  static constexpr float HERO_HEIGHT = 26.0f;

 private:
  AutoplayAction Press(AutoplayAction action, double now);
  /// Draws the timing error of the next press.
  void DrawError();
  float NextRandom();
  /// Where a thing seen `age` seconds ago is believed to be now (its left edge), by the skill's reading of
  /// its motion.
  float Shift(const AutoplaySight::Thing& thing, float age) const;
  /// Seconds until the hero, in the air, falls to the ground line, at his seen height and speed.
  static float TimeToLand(float height, float velocityY, float gravity);
  /// Whether a landing after `t` seconds puts his feet in a pit or on an unbreakable thing.
  bool LandsBadly(const AutoplaySight& seen, float age, float t) const;
  /// Whether a jump taken `delay` seconds from now (negative: as if taken that long ago) carries him
  /// through without touching anything, lands him on the ground and, given `over`, beyond it.
  bool IsJumpSafe(const AutoplaySight& seen, float age, float delay, const AutoplaySight::Thing* over) const;
  /// Whether now is the moment to jump over `over`: inside the span of safe take-offs, at its middle or
  /// past it (the most room for error on both sides), or at the last moment when none is safe.
  bool ShouldJumpNow(const AutoplaySight& seen, float age, const AutoplaySight::Thing& over, float lastMoment) const;
  AutoplayAction DecideOnGround(const AutoplaySight& seen, float age);
  AutoplayAction DecideInAir(const AutoplaySight& seen, float age);

  AutoplaySkill skill_;
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
  /// Seconds the next press comes late (negative: early).
  float error_ = 0.0f;
  double lastJump_ = -1e9;
  double lastAttack_ = -1e9;
  /// Jumps pressed since the hero was last seen on the ground.
  int jumpsInAir_ = 0;
  /// The bonus he has decided to go for or to leave, by its seen left edge, so he decides once each.
  bool bonusDecided_ = false;
  float decidedBonusLeft_ = 0.0f;
  bool goForBonus_ = false;
};

}  // namespace grondel
