/*
 * Translates the hero's actions into calls on three animators: the body and two weapon effects.
 * Init must come first, as it keeps the animators and hashes the designer's attack names into
 * lists that are then addressed by index. An attack method picks an index, plays the body state
 * and, where available, the effect state at the same index. Poses such as idle or run are played
 * by name instead. Without an animator the calls that need it do nothing, and the tag queries
 * answer false.
 */
#include "hero/GrondelAnim.h"

#include "hero/GrondelLinks.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void GrondelAnim::Describe(TypeBuilder<GrondelAnim>& t) {
  t.Field("groundAttacks", &GrondelAnim::groundAttacks)
      .Field("groundAttacksFx", &GrondelAnim::groundAttacksFx)
      .Field("requiredLevelForAttackFx", &GrondelAnim::requiredLevelForAttackFx)
      .Field("requiredLevelForAttackFx2", &GrondelAnim::requiredLevelForAttackFx2)
      .Field("jumpAttacks", &GrondelAnim::jumpAttacks)
      .Field("jumpAttacksFx", &GrondelAnim::jumpAttacksFx)
      .Field("doubleJumpAttacks", &GrondelAnim::doubleJumpAttacks)
      .Field("doubleJumpAttacksFx", &GrondelAnim::doubleJumpAttacksFx)
      .Field("idleAnimation", &GrondelAnim::idleAnimation)
      .Field("hitAnimation", &GrondelAnim::hitAnimation)
      .Field("runAnimation", &GrondelAnim::runAnimation)
      .Field("walkAnimation", &GrondelAnim::walkAnimation)
      .Field("rollAnimation", &GrondelAnim::rollAnimation)
      .Field("gameOverAnimation", &GrondelAnim::gameOverAnimation)
      .Field("endAnimation", &GrondelAnim::endAnimation)
      .Field("afterGameOverAnimation", &GrondelAnim::afterGameOverAnimation)
      .Field("afterGameOverAnimationDelay", &GrondelAnim::afterGameOverAnimationDelay)
      .Field("tentWalkVelocity", &GrondelAnim::tentWalkVelocity);
}

// The hashes keep the order and number of the names, so an index means the same attack in both
// lists.
std::vector<int> GrondelAnim::PrepareAnimationHashes(const std::vector<std::string>& names) {
  std::vector<int> hashes;
  hashes.reserve(names.size());
  for (const std::string& name : names) hashes.push_back(Animator::StringToHash(name));
  return hashes;
}

void GrondelAnim::Init(Animator* body, Animator* weaponFx, Animator* weaponFx2) {
  animator = body;
  weaponFxAnimator = weaponFx;
  weaponFx2Animator = weaponFx2;
  groundAttacksHashes = PrepareAnimationHashes(groundAttacks);
  groundAttacksFxHashes = PrepareAnimationHashes(groundAttacksFx);
  jumpAttacksHashes = PrepareAnimationHashes(jumpAttacks);
  jumpAttacksFxHashes = PrepareAnimationHashes(jumpAttacksFx);
  doubleJumpAttacksHashes = PrepareAnimationHashes(doubleJumpAttacks);
  doubleJumpAttacksFxHashes = PrepareAnimationHashes(doubleJumpAttacksFx);
  // The flags are sized by the body attacks, not by the effects, and start out off. Levels
  // therefore have to be set after Init: before it the lists are empty and SetGroundAttackFxLevel
  // ignores the index, and a second Init switches all unlocked effects off again.
  enabledGroundAttacksFx.assign(groundAttacksHashes.size(), false);
  enabledGroundAttacksFx2.assign(groundAttacksHashes.size(), false);
}

void GrondelAnim::PlayBody(const std::string& state) {
  if (Animator* a = animator.Get()) a->Play(state);
}

void GrondelAnim::Idle() { PlayBody(idleAnimation); }
void GrondelAnim::Hit() { PlayBody(hitAnimation); }
void GrondelAnim::Walk() { PlayBody(walkAnimation); }
void GrondelAnim::AfterGameOver() { PlayBody(afterGameOverAnimation); }
void GrondelAnim::GameOver() { PlayBody(gameOverAnimation); }
void GrondelAnim::End() { PlayBody(endAnimation); }
void GrondelAnim::Roll() { PlayBody(rollAnimation); }

void GrondelAnim::Run() {
  // The speed parameter follows the state change, so each start of the run picks up the current
  // multiplier.
  PlayBody(runAnimation);
  UpdateHorizontalSpeedMultiplier();
}

void GrondelAnim::UpdateHorizontalSpeedMultiplier() {
  // The menu scenes have no game controller: their hero keeps the playback speed he has.
  if (!GrondelLinks::HasGame()) return;
  SetHorizontalSpeedMultiplier(GrondelLinks::RunSpeedMultiplier());
}

void GrondelAnim::SetHorizontalSpeedMultiplier(float multiplier) {
  if (Animator* a = animator.Get()) a->SetFloat("hSpeed", multiplier);
}

void GrondelAnim::SetGround(bool ground) {
  if (Animator* a = animator.Get()) a->SetBool("Ground", ground);
}

void GrondelAnim::SetIdle(bool idle) {
  if (Animator* a = animator.Get()) a->SetBool("Idle", idle);
}

void GrondelAnim::SetVerticalSpeed(float speed) {
  if (Animator* a = animator.Get()) a->SetFloat("vSpeed", speed);
}

int GrondelAnim::GroundAttack() {
  const int index = Random::Range(0, GroundAttacksCount());
  // The overload checks the index again, so with no ground attacks nothing is played, though the
  // drawn number is still returned.
  GroundAttack(index);
  return index;
}

void GrondelAnim::GroundAttack(int index) {
  if (index < 0 || index >= GroundAttacksCount()) return;
  const auto i = static_cast<size_t>(index);
  // Layer 0 and time 0 start the attack from its first frame, so drawing the same variant twice in
  // a row shows it twice.
  if (Animator* a = animator.Get()) a->Play(groundAttacksHashes[i], 0, 0.0f);
  // The effect list may be shorter than the attack list; the attacks beyond its end play on the
  // body alone.
  if (i >= groundAttacksFxHashes.size()) return;
  // Both slots play the same effect state; the second slot's controller draws the other trail.
  if (enabledGroundAttacksFx[i]) {
    if (Animator* fx = weaponFxAnimator.Get()) fx->Play(groundAttacksFxHashes[i], 0, 0.0f);
  }
  if (enabledGroundAttacksFx2[i]) {
    if (Animator* fx = weaponFx2Animator.Get()) fx->Play(groundAttacksFxHashes[i], 0, 0.0f);
  }
}

void GrondelAnim::SetGroundAttackFxLevel(int index, int level) {
  if (index < 0 || index >= static_cast<int>(enabledGroundAttacksFx.size())) return;
  // Both comparisons are strict. With the default thresholds 1 and 2, level 1 shows no effect,
  // level 2 the first one and level 3 both.
  enabledGroundAttacksFx[static_cast<size_t>(index)] = level > requiredLevelForAttackFx;
  enabledGroundAttacksFx2[static_cast<size_t>(index)] = level > requiredLevelForAttackFx2;
}

// Shared by both air attacks, which differ only in their lists. The index goes back to the caller
// so that it can tell which variant was drawn.
int GrondelAnim::PlayAirAttack(const std::vector<int>& bodies, const std::vector<int>& effects) {
  const int index = Random::Range(0, static_cast<int>(bodies.size()));
  // Set in mid-air on purpose: GrondelController's ground check leaves the parameter alone while
  // an attack other than the fury runs. It is also set when there is no variant to play.
  SetGround(true);
  if (bodies.empty()) return index;
  const auto i = static_cast<size_t>(index);
  if (Animator* a = animator.Get()) a->Play(bodies[i]);
  // Only the first effect slot takes part in air attacks, and no level flag is asked, unlike for
  // ground attacks.
  if (i < effects.size()) {
    if (Animator* fx = weaponFxAnimator.Get()) fx->Play(effects[i]);
  }
  return index;
}

int GrondelAnim::JumpAttack() { return PlayAirAttack(jumpAttacksHashes, jumpAttacksFxHashes); }

int GrondelAnim::DoubleJumpAttack() { return PlayAirAttack(doubleJumpAttacksHashes, doubleJumpAttacksFxHashes); }

bool GrondelAnim::IsAttacking() const {
  const Animator* a = animator.Get();
  return a && a->HasTag("Attack");
}

bool GrondelAnim::IsJumping() const {
  const Animator* a = animator.Get();
  return a && a->HasTag("Jump");
}

}  // namespace grondel
