#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class Engine;

/// A scene object: name, tag, layer, active flag, a place in the hierarchy, a transform and components.
/// Entities are made and destroyed through the engine; keep Ref<Entity> across frames, never a pointer.
class Entity : public Object {
 public:
  ~Entity() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  // Activity. An entity is active in the hierarchy only if it and all its parents are active.
  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy.
  Entity* Parent() const { return parent_; }
  const std::vector<Entity*>& Children() const { return children_; }
  /// Moves the entity under a new parent (null: a root); by default its world transform stays.
  void SetParent(Entity* parent, bool keepWorldTransform = true);
  /// A child by name, or a path of names "Body/Weapon"; null when none.
  Entity* FindChild(std::string_view path) const;
  Entity& Root();

  // Transform: local position (z orders drawing depth), rotation about z in degrees, scale.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; ++transformVersion_; }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; ++transformVersion_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; ++transformVersion_; }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  void SetPosition(Vec2 world) { SetPosition(Vec3(world, Position().z)); }
  float Rotation() const;
  void SetRotation(float degrees);
  /// The product of the scales up the hierarchy.
  Vec3 LossyScale() const;
  void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Grows when this entity's local transform is set; the physics layer uses it to see teleports.
  uint32_t TransformVersion() const { return transformVersion_; }

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), true));
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  /// On this entity or the nearest parent that has one.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_) {
      if (T* t = e->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  /// On this entity or the first descendant (depth first) that has one.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const Entity* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  /// Appends every component of type T on this entity and its descendants, depth first, to `out`.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const Entity* child : children_) child->GetComponentsInChildren(out, includeInactive);
  }

  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Marks the entity (a root) to survive scene loads.
  void KeepAcrossSceneLoads();
  bool IsKeptAcrossSceneLoads() const { return keptAcrossSceneLoads_; }
  bool IsDestroyRequested() const { return destroyRequested_; }

  Engine& GetEngine() const { return *engine_; }

  /// Used by the engine and the scene loader: attaches a component, with its creation hook when `live`.
  Component* AttachComponent(std::unique_ptr<Component> component, bool live);

 private:
  friend class Engine;
  explicit Entity(Engine& engine, std::string name);

  void UpdateActiveInHierarchy(bool notify);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;  // creation hooks have run; activity changes notify components
  bool keptAcrossSceneLoads_ = false;
  bool destroyRequested_ = false;
  bool destroyed_ = false;  // its components have had their destruction hooks
  Entity* parent_ = nullptr;
  std::vector<Entity*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  uint32_t transformVersion_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return entity_->GetComponent<T>();
}

}  // namespace grondel
