#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("offset", &Collider::offset)
      .Field("isTrigger", &Collider::isTrigger)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness);
}

Collider::~Collider() = default;

bool Collider::IsInWorld() const { return fixture_ && fixture_->GetBody()->IsEnabled(); }

void Collider::SetOffset(Vec2 value) {
  offset = value;
  ApplyShapeChange();
}

void Collider::SetTrigger(bool value) {
  if (isTrigger == value) return;
  isTrigger = value;
  ApplyChanges();
}

void Collider::ApplyChanges() {
  if (world_ && worldIndex_ >= 0) {
    world_->SyncColliderTransform(*this, true);
    world_->Deliver();
  }
}

Collider::Shape Collider::WorldShape() const {
  Shape local;
  // The empty result has circle false and count 0, which GetBounds and Cast test for.
  if (!LocalShape(local)) return {};
  const Entity& e = GetEntity();
  Shape world = local;
  if (local.circle) {
    const Vec3 s = e.LossyScale();
    world.center = e.TransformPoint(Vec3(local.center)).XY();
    // A circle stays a circle under uneven scale, so the larger axis wins: radius 0.5 with scale
    // (2, -3) gives 1.5. The absolute values keep a mirrored entity from producing a negative
    // radius.
    world.radius = local.radius * std::max(std::fabs(s.x), std::fabs(s.y));
  } else {
    for (int i = 0; i < local.count; ++i) world.points[i] = e.TransformPoint(Vec3(local.points[i])).XY();
  }
  return world;
}

Aabb Collider::GetBounds() const {
  const Shape s = WorldShape();
  if (s.circle) return {s.center - Vec2(s.radius, s.radius), s.center + Vec2(s.radius, s.radius)};
  if (s.count == 0) {
    // With no usable shape the box shrinks to the entity's position.
    const Vec2 p = GetEntity().Position().XY();
    return {p, p};
  }
  // Starts from a real corner, not from zero, so the box doesn't stretch to the world origin.
  Aabb b{s.points[0], s.points[0]};
  for (int i = 1; i < s.count; ++i) {
    b.min = {std::min(b.min.x, s.points[i].x), std::min(b.min.y, s.points[i].y)};
    b.max = {std::max(b.max.x, s.points[i].x), std::max(b.max.y, s.points[i].y)};
  }
  return b;
}

int Collider::Cast(Vec2 direction, std::span<RaycastHit> results, float distance) const {
  return Cast(direction, CollisionMatrix::MaskOf(GetEntity().Layer()), results, distance);
}

int Collider::Cast(Vec2 direction, LayerMask mask, std::span<RaycastHit> results, float distance) const {
  // A collider that was never activated has no world_ yet, so the engine's is looked up.
  PhysicsWorld& world = world_ ? *world_ : GetEntity().GetEngine().System<PhysicsWorld>();
  const Shape shape = WorldShape();
  if (!shape.circle && shape.count < 3) return 0;
  return world.ShapeCast(shape, direction, distance, mask, results, body_ ? body_->body_ : ownBody_);
}

void Collider::OnActivate() {
  world_ = &GetEntity().GetEngine().System<PhysicsWorld>();
  world_->AddCollider(*this);
}

void Collider::OnDeactivate() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (world_ && worldIndex_ >= 0) world_->RemoveCollider(*this);
}

void Collider::OnLayerChanged() {
  if (world_ && worldIndex_ >= 0) world_->Refilter(*this);
}

void Collider::ApplyShapeChange() {
  if (world_ && worldIndex_ >= 0) {
    world_->SyncColliderTransform(*this, false);
    world_->Deliver();
  }
}

void DisableCollidersInHierarchy(Entity& root) {
  for (const auto& component : root.Components()) {
    // The cast matches every class derived from Collider, so an entity with several has each one
    // disabled.
    if (auto* collider = dynamic_cast<Collider*>(component.get())) collider->SetEnabled(false);
  }
  for (Entity* child : root.Children()) DisableCollidersInHierarchy(*child);
}

}  // namespace grondel
