#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/Box2DBridge.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsSettings.h"

namespace grondel {

static_assert(b2bridge::S == PhysicsWorld::METRES_PER_UNIT);

using b2bridge::FromB2;
using b2bridge::ToB2;

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Engine::Get()) {}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine),
      world_(std::make_unique<b2World>(ToB2(PhysicsSettings{}.gravity))),
      contacts_(*world_),
      bodies_(*world_, contacts_),
      sync_(*world_, bodies_, contacts_),
      queries_(*world_, sync_) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().System<PhysicsWorld>(); }

Vec2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(ToB2(gravity)); }

void PhysicsWorld::LoadSettings() {
  // Everything is read and checked before anything is applied, so a fault changes nothing.
  const std::string layersPath = DataPath("layers.json");
  Json collisions;
  std::error_code ec;
  if (std::filesystem::exists(layersPath, ec)) {
    const Json layers = ReadJsonFile(layersPath);
    if (layers.is_object() && layers.contains("collisions")) collisions = layers["collisions"];
  }
  PhysicsSettings settings{Gravity(), velocityIterations, positionIterations, queriesHitTriggers};
  if (const std::string path = DataPath("physics.json"); std::filesystem::exists(path, ec)) settings.ReadFile(path);
  if (!collisions.is_null()) CollisionMatrix::Load(collisions, layersPath);  // checks all before it changes
  SetGravity(settings.gravity);
  velocityIterations = settings.velocityIterations;
  positionIterations = settings.positionIterations;
  queriesHitTriggers = settings.queriesHitTriggers;
}

// --- colliders and bodies ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) { bodies_.AddCollider(c); }

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (bodies_.RemoveCollider(c)) contacts_.Deliver();
}

void PhysicsWorld::Refilter(Collider& c) { bodies_.Refilter(c); }

void PhysicsWorld::SyncColliderTransform(Collider& c, bool full) { sync_.SyncColliderTransform(c, full); }

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (!bodies_.AddBody(rb)) return;
  sync_.TakeEntityPose(rb);
  bodies_.AdoptColliders(rb);
  contacts_.Deliver();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (bodies_.RemoveBody(rb)) contacts_.Deliver();
}

void PhysicsWorld::ReleaseBody(Rigidbody& rb) {
  RemoveBody(rb);
  bodies_.ReleaseBody(rb);
  contacts_.Deliver();
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& rb) { bodies_.ApplySettings(rb); }

void PhysicsWorld::Deliver() { contacts_.Deliver(); }

// --- the frame ---------------------------------------------------------------------------------------

void PhysicsWorld::BeginFrame() { sync_.ShowTruePoses(); }

void PhysicsWorld::StepPhysics(float dt) {
  sync_.SyncAll();
  contacts_.Deliver();
  sync_.BeforeStep(dt);
  contacts_.StepWorld(dt, velocityIterations, positionIterations);
  sync_.AfterStep();
  contacts_.TrackKinematicTriggers(bodies_.Colliders());
  contacts_.QueueStays();
  contacts_.Deliver();
}

void PhysicsWorld::Draw() {
  const float alpha =
      math::Clamp01(static_cast<float>(engine_->GetClock().physicsAccumulator / Time::FIXED_DELTA_TIME));
  sync_.ShowInterpolatedPoses(alpha);
}

// --- queries -----------------------------------------------------------------------------------------

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results) {
  return queries_.OverlapCircle(center, radius, mask, queriesHitTriggers, results);
}

int PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::span<RaycastHit> results) {
  return queries_.Raycast(origin, direction, distance, mask, queriesHitTriggers, results);
}

int PhysicsWorld::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask,
                          std::span<RaycastHit> results) {
  return queries_.BoxCast(center, size, angle, direction, distance, mask, queriesHitTriggers, results);
}

int PhysicsWorld::ShapeCast(const Collider::Shape& shape, Vec2 direction, float distance, LayerMask mask,
                            std::span<RaycastHit> results, const b2Body* ignoreBody) {
  return queries_.ShapeCast(shape, direction, distance, mask, queriesHitTriggers, results, ignoreBody);
}

// --- shorthands --------------------------------------------------------------------------------------

namespace Physics {

// Looks the world up through the engine at each call, so these functions keep no state of their
// own.
int OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results) {
  return PhysicsWorld::Get().OverlapCircle(center, radius, mask, results);
}

int Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::span<RaycastHit> results) {
  return PhysicsWorld::Get().Raycast(origin, direction, distance, mask, results);
}

int BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask,
            std::span<RaycastHit> results) {
  return PhysicsWorld::Get().BoxCast(center, size, angle, direction, distance, mask, results);
}

}  // namespace Physics

}  // namespace grondel
