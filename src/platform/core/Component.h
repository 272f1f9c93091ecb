#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace grondel {

class Entity;
class Collider;
class Template;
struct Collision;

/// A behaviour attached to an entity. Public members are designer fields (declared in Describe);
/// private members are run-time state. The hooks below are called by the engine:
///   OnCreate       inside the call that creates or clones the entity, in entity and component order
///   OnActivate     when the component becomes active and enabled (after OnCreate when it starts so)
///   OnSetup        once, before the first PhysicsStep or FrameStep
///   PhysicsStep    before each fixed physics step of the world
///   FrameStep      once a frame; LateFrameStep after every FrameStep and the due delayed calls
///   OnDeactivate   when it stops being active and enabled, and before OnDestroy
///   OnDestroy      at the end of the frame of its destruction
///   OnApplicationQuit  once, when the program is asked to end (the window closed, a quit, SIGINT or
///                  SIGTERM), after the last frame and before anything is destroyed
///   OnReuse        a pooled clone is taken again (ClonePool), after the pool has put back its designer
///                  fields and its run-time state (TypeBuilder::RunState) as made: redo what lies outside
///                  the component (a lookup in the scene, a draw from the random sequence, a body's
///                  velocity in the physics world); OnActivate and OnSetup follow as for a new clone
/// Run-time state that play changes lives in one struct per component, declared in Describe with
/// t.RunState(&Type::run_), so that a reused clone is put back by assignment and a member added to it
/// needs no reset line.
/// Components of inactive entities get no steps; their delayed calls still run.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual const TypeInfo& GetType() const = 0;

  Entity& GetEntity() const { return *entity_; }
  /// Shorthands for the entity's transform and lookups.
  template <typename T>
  T* GetComponent() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on an entity that is active in the hierarchy, and not being destroyed.
  bool IsActiveAndEnabled() const;
  /// Place in the order of creation (the order the engine's steps follow).
  uint64_t CreationOrder() const { return order_; }
  bool IsDestroyRequested() const { return destroyRequested_; }

  // Hooks.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnSetup() {}
  virtual void PhysicsStep() {}
  virtual void FrameStep() {}
  virtual void LateFrameStep() {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  /// The entity's layer changed (colliders follow it).
  virtual void OnLayerChanged() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnReuse() {}

  /// A template this component takes clones of from the pool while it plays, and how many of them may be
  /// out at once.
  struct PooledTemplate {
    const Template* source = nullptr;
    int count = 1;
  };
  /// Adds those templates: making this component's clone ahead (ClonePool::Prepare) makes theirs too.
  virtual void ListPooledTemplates(std::vector<PooledTemplate>& /*out*/) const {}

  /// Calls the operation of that name (declared in Describe) after `seconds` of scaled time.
  void Invoke(std::string_view operation, float seconds);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;
  /// Calls a named operation now; false (and a logged error) when the type has none of that name.
  bool CallOperation(std::string_view operation);

 private:
  friend class Entity;
  friend class Engine;

  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;       // OnCreate has run
  bool setupDone_ = false;     // OnSetup has run
  bool setupQueued_ = false;   // waits in the engine's list of set-ups to run
  bool activeNotified_ = false;  // OnActivate was sent and no OnDeactivate since
  bool destroyRequested_ = false;
  uint64_t order_ = 0;  // creation order, which the steps follow
};

}  // namespace grondel

/// Declares a component's type description. Put it first in the class body; define
/// `void Type::Describe(grondel::TypeBuilder<Type>& t)` in the .cpp file and register the type there with
/// GRONDEL_REGISTER_COMPONENT(Type).
#define GRONDEL_COMPONENT(Type)                                                              \
 public:                                                                                     \
  static constexpr const char* TYPE_NAME = #Type;                                            \
  static void Describe(::grondel::TypeBuilder<Type>& t);                                     \
  const ::grondel::TypeInfo& GetType() const override { return ::grondel::TypeOf<Type>(); } \
                                                                                             \
 private:

/// Declares a plain record's type description (its designer fields).
#define GRONDEL_RECORD(Type)                          \
 public:                                              \
  static constexpr const char* TYPE_NAME = #Type;     \
  static void Describe(::grondel::TypeBuilder<Type>& t);

#define GRONDEL_CONCAT_INNER(a, b) a##b
#define GRONDEL_CONCAT(a, b) GRONDEL_CONCAT_INNER(a, b)

/// Makes a component type known to the scene loader by its name.
#define GRONDEL_REGISTER_COMPONENT(Type)                                                         \
  static const bool GRONDEL_CONCAT(grondelRegistered, __COUNTER__) [[maybe_unused]] =            \
      ::grondel::ComponentRegistry::Register(::grondel::TypeOf<Type>())
