#include "hero/GrondelMovement.h"

#include <cmath>

#include "hero/GrondelController.h"
#include "hero/GrondelLinks.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {

using AttackState = GrondelController::AttackState;

void GrondelMovement::Init() { rb = hero.GetComponent<Rigidbody>(); }

void GrondelMovement::Setup() { basePositionX = hero.GetEntity().Position().x; }

void GrondelMovement::StartRun() { basePositionY = hero.GetEntity().Position().y; }

// ---- the ground ----

bool GrondelMovement::ProbeGround(std::span<Collider*> results) {
  const Vec2 probe = hero.groundCheck ? hero.groundCheck->Position().XY() : hero.GetEntity().Position().XY();
  grounded = PhysicsWorld::Get().OverlapCircle(probe, hero.groundCheckRadius, hero.groundCheckLayer, results) > 0;
  return grounded;
}

void GrondelMovement::UpdateJumpPhase() {
  if (earlyJumpPhase) {
    if (!grounded) earlyJumpPhase = false;
  } else if (grounded) {
    doubleJumpAllowed = true;
    doubleJump = false;
  }
}

void GrondelMovement::UpdateJumpAnimation() {
  if (const Rigidbody* body = rb.Get()) hero.anim.SetVerticalSpeed(body->Velocity().y);
}

// ---- jumps ----

bool GrondelMovement::CanJump() const {
  if (!hero.GetStats().canJump || hero.GetAttacks().IsJumpAttack()) return false;
  if (grounded) return !earlyJumpPhase;
  return doubleJumpAllowed && doubleJumpCooldownProgress <= 0.0f;
}

void GrondelMovement::Jump(float jumpForce) {
  doubleJumpCooldownProgress = hero.doubleJumpCooldown;
  earlyJumpPhase = true;
  if (Rigidbody* body = rb.Get()) {
    body->SetVelocity({body->Velocity().x, 0.0f});
    body->AddForce({0.0f, jumpForce}, Rigidbody::ForceMode::Force);
  }
  GrondelAttacks& attacks = hero.GetAttacks();
  if (attacks.GetAttackState() == AttackState::Rolling) attacks.StopAttackMode();
  hero.anim.SetGround(false);
  GrondelLinks::PlayVoiceSfx(hero.jumpSfx, false);
}

void GrondelMovement::DoubleJump() {
  doubleJumpAllowed = false;
  doubleJump = true;
  if (Rigidbody* body = rb.Get()) {
    // A hero still rising keeps his upward speed; a falling one starts the double jump from rest.
    if (body->Velocity().y < 0.0f) body->SetVelocity({body->Velocity().x, 0.0f});
    body->AddForce({0.0f, hero.GetStats().doubleJumpForce}, Rigidbody::ForceMode::Force);
  }
  hero.anim.SetGround(false);
  GrondelLinks::PlayVoiceSfx(hero.doubleJumpSfx, false);
}

void GrondelMovement::TrapJump() {
  const GameState* gameState = GameState::instance;
  const GameData* gameData = GameData::instance;
  if (gameState && gameData && gameState->saveData.jumpLevel <= 0) {
    Jump(gameData->jump.GetJumpForce(1));
  } else {
    Jump(hero.GetStats().jumpForce);
  }
}

void GrondelMovement::UpdateDoubleJumpCooldown(float dt) {
  if (doubleJumpCooldownProgress > 0.0f) doubleJumpCooldownProgress -= dt;
}

// ---- his place and speed ----

void GrondelMovement::HoldPlace() {
  // The run animation puts him back at his place at each pass, but a push between two passes (an enemy
  // walking into him, a body he survives) would still carry his frictionless body off: each physics step
  // his sideways speed is the one that brings him back to his place within that step.
  Rigidbody* body = rb.Get();
  if (!body) return;
  const float offset = basePositionX - hero.GetEntity().Position().x;
  body->SetVelocity({offset / Time::FixedDeltaTime(), body->Velocity().y});
}

void GrondelMovement::MoveToBasePositionX() {
  MoveToPositionX(basePositionX);
  // He runs on the spot while the world moves: a push from an enemy or an obstacle leaves no drift (his
  // body has no friction on the ground, so a sideways speed would otherwise last for ever).
  SetHorizontalVelocity(0.0f);
}

void GrondelMovement::MoveToPositionX(float x) {
  Entity& e = hero.GetEntity();
  const Vec3 p = e.Position();
  e.SetPosition(Vec3{x, p.y, p.z});
}

void GrondelMovement::SetHorizontalVelocity(float vx) {
  if (Rigidbody* body = rb.Get()) body->SetVelocity({vx, body->Velocity().y});
}

void GrondelMovement::Dive(float attackForce) {
  if (Rigidbody* body = rb.Get()) {
    body->SetVelocity({body->Velocity().x, 0.0f});
    body->AddForce({0.0f, -attackForce}, Rigidbody::ForceMode::Force);
  }
}

void GrondelMovement::ApplyBounceForce(const Entity& other) {
  Rigidbody* body = rb.Get();
  if (!body) return;
  const Vec3 d = hero.GetEntity().Position() - other.Position();
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  body->SetVelocity({0.0f, 0.0f});
  // Two bodies at one point give no direction: the hero only stops.
  if (length <= 0.0f) return;
  const float scale = hero.bounceForce / length;
  body->AddForce({d.x * scale, d.y * scale}, Rigidbody::ForceMode::Force);
}

void GrondelMovement::HoldGodModeFloor() {
  // The lowest float before the run starts, so nothing holds him then.
  Entity& e = hero.GetEntity();
  if (hero.godMode && e.Position().y < basePositionY) {
    const Vec3 p = e.Position();
    e.SetPosition(Vec3{p.x, basePositionY, p.z});
    if (Rigidbody* body = rb.Get()) body->SetVelocity({body->Velocity().x, 0.0f});
  }
}

void GrondelMovement::CapUpwardVelocity() {
  if (Rigidbody* body = rb.Get()) {
    const Vec2 v = body->Velocity();
    if (v.y > GrondelController::MAX_UPWARD_VELOCITY) body->SetVelocity({v.x, GrondelController::MAX_UPWARD_VELOCITY});
  }
}

void GrondelMovement::SlowDownOnTheGround() {
  Rigidbody* body = rb.Get();
  if (!grounded || !body || body->GetBodyType() != Rigidbody::BodyType::Dynamic) return;
  const float vx = body->Velocity().x;
  const float slowing = END_OF_RUN_GROUND_SLOWING * Time::FixedDeltaTime();
  SetHorizontalVelocity(std::fabs(vx) <= slowing ? 0.0f : vx - std::copysign(slowing, vx));
}

void GrondelMovement::Flip() {
  Entity& e = hero.GetEntity();
  Vec3 s = e.LocalScale();
  s.x = -s.x;
  e.SetLocalScale(s);
}

const Collider* GrondelMovement::BodyColliderOf(const Entity& entity) {
  const Collider* first = nullptr;
  for (const auto& c : entity.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider) continue;
    if (!collider->IsTrigger()) return collider;
    if (!first) first = collider;
  }
  return first;
}

float GrondelMovement::GetHorizontalSignedDistanceTo(const Entity& other) const {
  const Entity& mineEntity = hero.GetEntity();
  const Collider* mine = BodyColliderOf(mineEntity);
  const Collider* theirs = BodyColliderOf(other);
  if (!mine || !theirs) return other.Position().x - mineEntity.Position().x;
  const Aabb a = mine->GetBounds();
  const Aabb b = theirs->GetBounds();
  return a.Center().x < b.Center().x ? b.min.x - a.max.x : b.max.x - a.min.x;
}

float GrondelMovement::GetHorizontalAbsoluteDistanceTo(const Entity& other) const {
  return std::fabs(GetHorizontalSignedDistanceTo(other));
}

bool GrondelMovement::IsMovingHorizontally() const {
  const Rigidbody* body = rb.Get();
  return body && std::fabs(body->Velocity().x) > 1.0f;
}

bool GrondelMovement::IsMovingVertically() const {
  const Rigidbody* body = rb.Get();
  return body && std::fabs(body->Velocity().y) > 1.0f;
}

bool GrondelMovement::IsMoving() const {
  const Rigidbody* body = rb.Get();
  return body && body->Velocity().SqrMagnitude() > 1.0f;
}

// ---- sounds ----

void GrondelMovement::PlayFootstepsSfx() {
  if (hero.GetAttacks().GetAttackState() == AttackState::Rolling) return;
  GrondelLinks::PlayLoop1Sfx(hero.footstepsSfx, GrondelLinks::EffectiveSpeedMultiplier());
}

void GrondelMovement::StopFootstepsAndRollSfx() { GrondelLinks::StopLoop1Sfx(); }

}  // namespace grondel
