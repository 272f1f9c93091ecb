/*
 * Keeps a tree of entities consistent as they are switched on and off, moved between parents and
 * given components. World transforms are not stored: getters compute them by walking the parent
 * links, and the world setters convert back to local values. Activity in the hierarchy is cached
 * per entity, so SetActive and SetParent both go through UpdateActiveInHierarchy, which carries a
 * change down the tree. Component hooks run here only on live entities.
 */
#include "platform/core/Entity.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace grondel {
namespace {

// Positive angles turn x towards y: (1, 0) by 90 degrees gives (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * math::DEG2RAD;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Entity::Entity(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Entity::~Entity() = default;

void Entity::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (!live_) return;
  // Indexing reads the size again each round, so a hook that adds a component does not break the
  // loop.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void Entity::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(live_);
}

void Entity::UpdateActiveInHierarchy(bool notify) {
  const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // Children depend on this entity only through the cached flag, so an unchanged flag ends the
  // walk here.
  if (now != activeInHierarchy_) {
    // Stored before the notifications, so hooks that ask already see the new state.
    activeInHierarchy_ = now;
    if (notify) {
      for (size_t i = 0; i < components_.size(); ++i) engine_->NotifyActivation(*components_[i]);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(notify && children_[i]->live_);
  }
}

void Entity::SetParent(Entity* parent, bool keepWorldTransform) {
  if (parent == parent_) return;
  for (const Entity* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make the entity its own ancestor
  }
  // Read before relinking, because these getters walk the old parent chain.
  const Vec3 worldPosition = Position();
  const float worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();

  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    engine_->RemoveRoot(this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    engine_->AddRoot(this);
  }

  if (keepWorldTransform) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Local scale is world scale over the parent's: 6 under a parent of 2 becomes 3. An axis where
    // the parent's scale is 0 takes the world value undivided.
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1, 1, 1);
    SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
  }
  UpdateActiveInHierarchy(live_);
  // Moved under an entity on its way out: it goes with it, and hears nothing more from now on.
  if (parent_ && parent_->destroyRequested_) engine_->Destroy(this);
}

// An empty path gives this entity. The first child matching each name is taken, with no return to
// a later sibling of the same name.
Entity* Entity::FindChild(std::string_view path) const {
  const Entity* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Entity* next = nullptr;
    for (const Entity* child : current->children_) {
      if (child->name_ == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Entity*>(current);
}

Entity& Entity::Root() {
  Entity* e = this;
  while (e->parent_) e = e->parent_;
  return *e;
}

Vec3 Entity::TransformPoint(Vec3 p) const {
  for (const Entity* e = this; e; e = e->parent_) {
    // Scale, then rotate, then move, at each level up to the root. With scale 2, rotation 90 and
    // position (5, 0), the point (1, 0) becomes (2, 0), (0, 2), then (5, 2). Depth is only offset,
    // not scaled.
    const Vec2 r = Rotate({p.x * e->localScale_.x, p.y * e->localScale_.y}, e->localRotation_);
    p = {r.x + e->localPosition_.x, r.y + e->localPosition_.y, p.z + e->localPosition_.z};
  }
  return p;
}

Vec3 Entity::InverseTransformPoint(Vec3 world) const {
  // Undoes the outermost ancestor first, then each level down to this one in reverse order: move,
  // rotate, scale.
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec2 d = Rotate({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
  return {localScale_.x != 0 ? d.x / localScale_.x : d.x, localScale_.y != 0 ? d.y / localScale_.y : d.y,
          inParent.z - localPosition_.z};
}

// The local position is already in the parent's space, so this entity's own rotation and scale
// play no part.
Vec3 Entity::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Entity::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Entity::Rotation() const {
  // The sum is not wrapped: 350 under a parent at 20 reads 370.
  float r = 0.0f;
  for (const Entity* e = this; e; e = e->parent_) r += e->localRotation_;
  return r;
}

void Entity::SetRotation(float degrees) {
  SetLocalRotation(parent_ ? degrees - parent_->Rotation() : degrees);
}

Vec3 Entity::LossyScale() const {
  Vec3 s{1, 1, 1};
  for (const Entity* e = this; e; e = e->parent_) {
    s = {s.x * e->localScale_.x, s.y * e->localScale_.y, s.z * e->localScale_.z};
  }
  return s;
}

void Entity::KeepAcrossSceneLoads() { Root().keptAcrossSceneLoads_ = true; }

Component* Entity::AttachComponent(std::unique_ptr<Component> component, bool live) {
  Component* c = component.get();
  c->entity_ = this;
  components_.push_back(std::move(component));
  if (destroyRequested_) {
    // Added to an entity on its way out: it goes with it, without ever being created.
    c->destroyRequested_ = true;
  } else if (live && live_) {
    // The owner is set and the component registered before OnCreate, so the hook can use both;
    // activation is reported only after creation.
    engine_->RegisterComponent(*c);
    c->created_ = true;
    c->OnCreate();
    engine_->NotifyActivation(*c);
  }
  return c;
}

}  // namespace grondel
