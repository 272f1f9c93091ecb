#include "autoplay/AutoplayBrain.h"

#include <algorithm>
#include <cmath>

namespace grondel {
namespace {

using Thing = AutoplaySight::Thing;
using Kind = AutoplaySight::Kind;

/// The shortest time between two attack presses: a player waits for his swing to show.
constexpr float MIN_ATTACK_INTERVAL = 0.15f;
/// The double jump's own cooldown after the first jump, with a frame to spare.
constexpr float DOUBLE_JUMP_DELAY = 0.32f;
/// After a jump press the picture still shows the hero standing for a while: he is not taken for
/// grounded again until this long after it.
constexpr float JUMP_SETTLE = 0.2f;
/// The steepest rise at which an air attack is taken (the hero refuses it faster).
constexpr float MAX_RISE_FOR_AIR_ATTACK = 50.0f;
/// How far ahead a bonus may be fetched with the way clear behind it, in seconds of running.
constexpr float BONUS_CLEAR_MARGIN = 0.35f;

}  // namespace

AutoplaySkill AutoplaySkill::Novice() {
  AutoplaySkill s;
  s.name = "novice";
  s.reactionTime = 0.25f;
  s.anticipation = 0.6f;
  s.timingJitter = 0.06f;
  s.misjudgeChance = 0.3f;
  s.misjudgement = 0.3f;
  s.bonusGreed = 0.5f;
  return s;
}

AutoplaySkill AutoplaySkill::Good() { return AutoplaySkill{}; }

AutoplaySkill AutoplaySkill::Perfect() {
  AutoplaySkill s;
  s.name = "perfect";
  s.reactionTime = 1.0f / 60.0f;
  s.anticipation = 1.0f;
  s.timingJitter = 0.0f;
  s.misjudgeChance = 0.0f;
  s.misjudgement = 0.0f;
  s.bonusGreed = 1.0f;
  return s;
}

std::optional<AutoplaySkill> AutoplaySkill::FromName(std::string_view name) {
  if (name == "novice") return Novice();
  if (name == "good") return Good();
  if (name == "perfect") return Perfect();
  return std::nullopt;
}

AutoplayBrain::AutoplayBrain(const AutoplaySkill& skill, uint64_t seed) : skill_(skill) {
  state_ ^= seed * 0xBF58476D1CE4E5B9ull + 1;
  DrawError();
}

void AutoplayBrain::Reset() {
  lastJump_ = -1e9;
  lastAttack_ = -1e9;
  jumpsInAir_ = 0;
  bonusDecided_ = false;
  goForBonus_ = false;
}

float AutoplayBrain::NextRandom() {
  // xorshift64*: small, fast and the same on every machine.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
  return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void AutoplayBrain::DrawError() {
  error_ = skill_.timingJitter * (2.0f * NextRandom() - 1.0f);
  if (NextRandom() < skill_.misjudgeChance) error_ += skill_.misjudgement * (2.0f * NextRandom() - 1.0f);
}

AutoplayAction AutoplayBrain::Press(AutoplayAction action, double now) {
  if (action == AutoplayAction::Jump) {
    lastJump_ = now;
    ++jumpsInAir_;
  } else if (action == AutoplayAction::Attack) {
    lastAttack_ = now;
  }
  if (action != AutoplayAction::None) DrawError();
  return action;
}

float AutoplayBrain::Shift(const Thing& thing, float age) const {
  // Where it is believed to be when the press acts: the part of the reaction time the player makes up
  // for, the press's own lag, and his error (late: he waits as if it were farther).
  return thing.velocityX * (age * skill_.anticipation + PRESS_LAG - error_);
}

float AutoplayBrain::TimeToLand(float height, float velocityY, float gravity) {
  if (gravity <= 0.0f) return 0.0f;
  const float d = velocityY * velocityY + 2.0f * gravity * std::max(height, 0.0f);
  return (velocityY + std::sqrt(d)) / gravity;
}

bool AutoplayBrain::LandsBadly(const AutoplaySight& seen, float age, float t) const {
  for (size_t i = 0; i < seen.thingCount; ++i) {
    const Thing& pit = seen.things[i];
    if (pit.kind != Kind::Pit) continue;
    const float dx = Shift(pit, age) + pit.velocityX * t;
    if (pit.left + dx < seen.heroX + 3.0f && pit.right + dx > seen.heroX - HERO_HALF_WIDTH) return true;
  }
  return false;
}

AutoplayAction AutoplayBrain::Decide(const AutoplaySight& seen, double now) {
  if (!seen.running) return AutoplayAction::None;
  const float age = static_cast<float>(std::max(0.0, now - seen.time));
  const bool settled = seen.time > lastJump_ + JUMP_SETTLE;
  if (seen.grounded && settled) jumpsInAir_ = 0;
  if (seen.grounded && settled) return DecideOnGround(seen, age);
  return DecideInAir(seen, age);
}

bool AutoplayBrain::IsJumpSafe(const AutoplaySight& seen, float age, float delay, const Thing* over) const {
  const float g = seen.gravity;
  if (g <= 0.0f || seen.jumpSpeed <= 0.0f) return false;
  const float flight = 2.0f * seen.jumpSpeed / g;
  const float ground = seen.groundLine;
  if (over && over->right + Shift(*over, age) + over->velocityX * (delay + flight) > seen.heroX - HERO_HALF_WIDTH) {
    return false;  // down before it is behind him
  }
  for (size_t i = 0; i < seen.thingCount; ++i) {
    const Thing& t = seen.things[i];
    if (t.kind == Kind::Bonus) continue;
    const float shift = Shift(t, age);
    if (t.kind == Kind::Pit) {
      // Where it is when he comes down: his feet must find ground.
      const float dx = shift + t.velocityX * (delay + flight);
      if (t.left + dx < seen.heroX + 3.0f && t.right + dx > seen.heroX - HERO_HALF_WIDTH) return false;
      // Nor may he still be waiting on its edge when it arrives.
      if (delay > 0.0f && t.left + shift + t.velocityX * delay < seen.heroX) return false;
      continue;
    }
    // Struck from the air on the way: no obstacle to the flight.
    if (seen.canJumpAttack && t.breaksInAir) continue;
    // Touched on the ground before the take-off, or anywhere along the flight.
    for (float s = std::min(delay, 0.0f); s <= delay + flight; s += 1.0f / 60.0f) {
      const float dx = shift + t.velocityX * s;
      if (t.left + dx >= seen.heroX + HERO_HALF_WIDTH || t.right + dx <= seen.heroX - HERO_HALF_WIDTH) continue;
      const float u = s - delay;
      const float feet = u > 0.0f ? seen.jumpSpeed * u - 0.5f * g * u * u : 0.0f;
      if (t.bottom - ground < feet + HERO_HEIGHT && t.top - ground > feet) return false;
    }
  }
  return true;
}

bool AutoplayBrain::ShouldJumpNow(const AutoplaySight& seen, float age, const Thing& over, float lastMoment) const {
  constexpr float STEP = 1.0f / 60.0f;
  constexpr int SPAN = 45;
  if (!IsJumpSafe(seen, age, 0.0f, &over)) {
    // Safe later: wait for it. Never safe and the last moment has come: jump all the same (the
    // double jump may yet carry him).
    for (int k = 1; k <= SPAN; ++k) {
      if (IsJumpSafe(seen, age, k * STEP, &over)) return false;
    }
    return lastMoment <= 2.0f * STEP;
  }
  int before = 0;
  while (before < SPAN && IsJumpSafe(seen, age, -(before + 1) * STEP, &over)) ++before;
  int after = 0;
  while (after < SPAN && IsJumpSafe(seen, age, (after + 1) * STEP, &over)) ++after;
  return before >= after;
}

AutoplayAction AutoplayBrain::DecideOnGround(const AutoplaySight& seen, float age) {
  const double now = seen.time + age;
  const float front = seen.heroX + HERO_HALF_WIDTH;
  const float back = seen.heroX - HERO_HALF_WIDTH;
  const float airTime = seen.gravity > 0.0f ? 2.0f * seen.jumpSpeed / seen.gravity : 0.0f;

  // The nearest thing in the way: a pit, or something at the height of his body.
  const Thing* threat = nullptr;
  float threatLeft = 0.0f;
  for (size_t i = 0; i < seen.thingCount; ++i) {
    const Thing& t = seen.things[i];
    if (t.kind == Kind::Bonus) continue;
    const float dx = Shift(t, age);
    if (t.right + dx < back) continue;  // passed
    if (t.kind != Kind::Pit && (t.bottom >= seen.heroFeet + HERO_HEIGHT || t.top <= seen.heroFeet)) continue;
    if (!threat || t.left + dx < threatLeft) {
      threat = &t;
      threatLeft = t.left + dx;
    }
  }
  const bool canAttackAgain = now - lastAttack_ >= std::max(seen.attackDuration, MIN_ATTACK_INTERVAL);

  if (threat) {
    const float left = threatLeft;
    const float approach = std::max(-threat->velocityX, 1.0f);
    const bool jumpOver = threat->kind == Kind::Pit || !threat->breaksOnGround;
    if (jumpOver && seen.canJump && threat->kind != Kind::Pit && seen.canJumpAttack && threat->breaksInAir) {
      // Up, and down on it with the blade as soon as the rise allows an air attack: the jump is timed
      // so that the dive meets it.
      const float rise = std::max(seen.jumpSpeed - MAX_RISE_FOR_AIR_ATTACK, 0.0f) / seen.gravity;
      if (left - front <= approach * (rise + 0.05f)) return Press(AutoplayAction::Jump, now);
      return AutoplayAction::None;
    }
    if (jumpOver && seen.canJump) {
      // The last moment: his feet at a pit's edge, or his body at the thing.
      const float gap = threat->kind == Kind::Pit ? left - seen.heroX : left - front;
      if (ShouldJumpNow(seen, age, *threat, gap / approach)) return Press(AutoplayAction::Jump, now);
      return AutoplayAction::None;
    }
    if (threat->kind == Kind::Pit) return AutoplayAction::None;  // nothing to do but fall
    // Broken by a blow as it comes into reach (or, when nothing breaks it and he cannot jump, a last
    // swing all the same).
    if (left - seen.heroX <= seen.attackReach && left > front - 4.0f && canAttackAgain) {
      return Press(AutoplayAction::Attack, now);
    }
    // With the threat still far, a bonus before it may be fetched.
    if (left - seen.heroX < seen.worldSpeed * (airTime + BONUS_CLEAR_MARGIN) + seen.attackReach) {
      return AutoplayAction::None;
    }
  }

  // A bonus above his head, when the jump for it is safe.
  if (!seen.canJump || seen.jumpSpeed <= 0.0f) return AutoplayAction::None;
  const float apexTime = seen.jumpSpeed / seen.gravity;
  const float apexHeight = seen.jumpSpeed * seen.jumpSpeed / (2.0f * seen.gravity);
  for (size_t i = 0; i < seen.thingCount; ++i) {
    const Thing& b = seen.things[i];
    if (b.kind != Kind::Bonus) continue;
    if (b.bottom < seen.heroFeet + HERO_HEIGHT - 2.0f) continue;  // reached running
    if (b.bottom > seen.heroFeet + apexHeight + HERO_HEIGHT - 4.0f) continue;  // out of reach
    const float dx = Shift(b, age);
    const float centre = (b.left + b.right) * 0.5f + dx;
    if (centre < seen.heroX) continue;
    if (!bonusDecided_ || std::fabs(b.left - decidedBonusLeft_) > 12.0f) {
      bonusDecided_ = true;
      goForBonus_ = NextRandom() < skill_.bonusGreed;
    }
    decidedBonusLeft_ = b.left + b.velocityX * age;
    const float approach = std::max(-b.velocityX, 1.0f);
    if (goForBonus_ && centre - seen.heroX <= approach * apexTime && IsJumpSafe(seen, age, 0.0f, nullptr)) {
      return Press(AutoplayAction::Jump, now);
    }
    return AutoplayAction::None;
  }
  return AutoplayAction::None;
}

AutoplayAction AutoplayBrain::DecideInAir(const AutoplaySight& seen, float age) {
  const double now = seen.time + age;
  // Where the hero is now: a player feels his own hero's flight.
  const float g = seen.gravity;
  const float vy = seen.heroVelocityY - g * age;
  const float feet = seen.heroFeet + seen.heroVelocityY * age - 0.5f * g * age * age;
  const float height = feet - seen.groundLine;

  // The double jump, when the landing ahead would be in a pit and the second jump carries him over.
  const bool doubleJumpReady = seen.canDoubleJump && seen.doubleJumpLeft && jumpsInAir_ < 2 &&
                               now - lastJump_ >= DOUBLE_JUMP_DELAY;
  if (doubleJumpReady) {
    const float tLand = TimeToLand(height, vy, g);
    if (LandsBadly(seen, age, tLand)) {
      const float afterVy = std::max(vy, 0.0f) + seen.doubleJumpSpeed;
      const float tAfter = TimeToLand(height, afterVy, g);
      // Best from the top of the first jump; at once when the ground is near.
      if (!LandsBadly(seen, age, tAfter) && (vy <= 0.0f || tLand < 0.25f)) return Press(AutoplayAction::Jump, now);
    }
    // Something standing in the way of the flight, higher than he will be when it reaches him.
    for (size_t i = 0; i < seen.thingCount; ++i) {
      const Thing& t = seen.things[i];
      if (t.kind == Kind::Pit || t.kind == Kind::Bonus) continue;
      const float dx = Shift(t, age);
      const float approach = -t.velocityX;
      if (approach <= 1.0f || t.left + dx < seen.heroX || (seen.canJumpAttack && t.breaksInAir)) continue;
      const float tReach = (t.left + dx - seen.heroX - HERO_HALF_WIDTH) / approach;
      if (tReach > 0.4f) continue;
      const float feetThen = feet + vy * tReach - 0.5f * g * tReach * tReach;
      if (feetThen < t.top && t.bottom < feetThen + HERO_HEIGHT) return Press(AutoplayAction::Jump, now);
    }
  }

  // An air attack on what lies below or just ahead, when the dive does not end in a pit.
  if (seen.canJumpAttack && vy <= MAX_RISE_FOR_AIR_ATTACK &&
      now - lastAttack_ >= MIN_ATTACK_INTERVAL && now - lastJump_ >= 0.1) {
    for (size_t i = 0; i < seen.thingCount; ++i) {
      const Thing& t = seen.things[i];
      if ((t.kind != Kind::Enemy && t.kind != Kind::Obstacle) || !t.breaksInAir) continue;
      const float dx = Shift(t, age);
      if (t.left + dx - seen.heroX > seen.attackReach || t.right + dx < seen.heroX - HERO_HALF_WIDTH) continue;
      if (t.top < feet - 40.0f) continue;
      if (LandsBadly(seen, age, 0.15f)) continue;
      return Press(AutoplayAction::Attack, now);
    }
  }
  return AutoplayAction::None;
}

}  // namespace grondel
