#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace grondel {

class Component;
class Engine;
class Entity;
class Template;

/// Clones of templates kept for use again, so that what a run spawns and throws away all the time
/// (enemies, obstacles, bonuses, effects) costs no heap allocation once the pool has warmed up.
///
/// `Take` gives a clone of the template: one given back earlier when there is one, else a new clone.
/// `Give` takes back a clone that `Take` made, instead of destroying it; it returns false for anything
/// else (the caller destroys it as before). What a taken clone goes through:
///   - given back: its delayed calls are cancelled, it is deactivated (OnDeactivate; its bodies and
///     colliders leave the world), it moves under the pool's holder (an inactive root entity kept across
///     scene loads, so that a scene loaded again finds its clones made), and every handle (`Ref`) to its
///     root entity taken until then reports it gone, as after a destruction;
///   - taken again: each entity gets back its active flag, local transform, layer and tag, and each
///     component its enabled flag, every designer field and every run-time state (TypeBuilder::RunState),
///     as they were when the clone was made (after OnCreate), by assignment from a copy kept then; every
///     component gets OnReuse (for what lies outside it: a body's velocity in the physics world, a
///     draw from the random sequence, a lookup in the scene), then the clone is placed and activated
///     (OnActivate) and each component's OnSetup runs again before its next step.
/// Children put under a clone while it was out are destroyed when it is given back. A clone whose own
/// entities or components were destroyed while it was out is not kept: `Give` destroys it (and still
/// returns true).
class ClonePool : public EngineSystem {
 public:
  /// The clone pool of the current engine.
  static ClonePool& Get();

  /// A clone of `t` under `parent`, its root at `worldPosition`.
  Entity* Take(const Template& t, Vec3 worldPosition, Entity* parent = nullptr);
  /// Takes back a clone made by Take; false when `root` is not one (it is left as it is).
  bool Give(Entity& root);
  /// Makes clones of `t` ahead, until `count` are kept, and of the templates their components list
  /// (Component::ListPooledTemplates). They are made under the pool's inactive holder: their OnCreate runs,
  /// their OnActivate only when they are taken. Returns the clones made.
  int Prepare(const Template& t, int count);

  /// Clones kept for `t`, ready to be taken.
  int Kept(const Template& t) const;
  /// Clones ever made by Take, kept or out (figures for tests and the log).
  long Made() const { return made_; }
  /// Takes served from the kept clones.
  long Reused() const { return reused_; }
  /// Every template the pool has kept clones of, in no particular order.
  void KeptTemplates(std::vector<const Template*>& out) const;

 private:
  struct EntityState {
    Entity* entity = nullptr;
    std::weak_ptr<void> life;
    size_t children = 0;
    bool active = true;
    int layer = 0;
    Vec3 position;
    float rotation = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::string tag;
  };
  struct ComponentState {
    Component* component = nullptr;
    std::weak_ptr<void> life;
    bool enabled = true;
    /// A component of the same type, never attached, holding the clone's designer fields and run-time
    /// state as made; null for a type that cannot be made on its own.
    std::unique_ptr<Component> made;
  };
  struct Record {
    const Template* source = nullptr;
    std::vector<EntityState> entities;  // depth first, the root first
    std::vector<ComponentState> components;
    bool kept = false;
  };

  Record* Find(const Entity& root);
  const Record* Find(const Entity& root) const;
  /// Every entity and component of the clone still there, none on its way out, and no child more (or,
  /// with `extraChildren`, children added since allowed).
  static bool WholeBut(const Record& r, bool extraChildren);
  void Snapshot(Record& r, Entity& root);
  void Restore(Record& r, Entity* parent, Vec3 worldPosition);
  void Sweep();
  Entity* MakeNew(const Template& t, Vec3 worldPosition, Entity* parent);
  int Prepare(const Template& t, int count, int depth);
  Entity& Holder();

  std::unordered_map<const Entity*, Record> records_;
  std::unordered_map<const Template*, std::vector<Entity*>> kept_;
  long made_ = 0;
  long reused_ = 0;
  size_t sweepAt_ = 256;
  Entity* holder_ = nullptr;
  std::weak_ptr<void> holderLife_;
};

}  // namespace grondel

namespace grondel {

/// Gives a clone of the pool back, or destroys whatever else it is.
void ReleaseClone(Entity& entity);
/// A clone of `t` from the current engine's pool, its root at `worldPosition`.
Entity* TakeClone(const Template& t, Vec3 worldPosition, Entity* parent = nullptr);

}  // namespace grondel
