#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Entity.h"

namespace grondel {

struct OperationInfo;
class SceneManager;

/// The running world: every entity, the clocks, the delayed calls, the systems, the frame. One engine is
/// current at a time (Engine::Get()); tests make their own.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  /// A new live entity, active, at the origin of its parent.
  Entity* CreateEntity(std::string name, Entity* parent = nullptr);
  /// Destroys at the end of the frame (with its children). From now on its components get no calls.
  void Destroy(Entity* entity);
  void Destroy(Component* component);

  /// The first active entity with that name (a path "Parent/Child" also works), or null.
  Entity* Find(std::string_view name) const;
  Entity* FindWithTag(std::string_view tag) const;
  const std::vector<Entity*>& Roots() const { return roots_; }
  size_t EntityCount() const { return entities_.size(); }

  /// Runs one frame of `unscaledDt` seconds in the engine's frame order.
  void Frame(float unscaledDt);

  /// Destroys now every entity not kept across scene loads (the scene manager's scene change).
  void DestroySceneEntities();
  /// Sends the application-pause notification to every component.
  void SendApplicationPause(bool paused);
  /// Sends the application-quit notification to every component.
  void SendApplicationQuit();

  // Systems.
  template <typename T>
  T* GetSystem() const {
    for (const auto& s : systems_) {
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    }
    return nullptr;
  }
  template <typename T, typename... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems_.push_back({std::type_index(typeid(T)), std::move(system)});
    return ref;
  }
  /// The system of type T, made with its default constructor the first time it is asked for.
  template <typename T>
  T& System() {
    if (T* s = GetSystem<T>()) return *s;
    return AddSystem<T>();
  }

  SceneManager& Scenes() { return *scenes_; }

  /// Where the last frame's time went, in milliseconds of the processor clock: the physics world's steps
  /// with their contact calls (the systems' physics steps), the drawing (the systems' drawing, which
  /// waits for the driver when headless), and everything else of the frame (input, the components'
  /// physics, frame and late frame steps, delayed calls, destruction, scene changes, sound).
  struct FrameTimes {
    double physics = 0.0;
    double simulation = 0.0;
    double drawing = 0.0;
  };
  const FrameTimes& LastFrameTimes() const { return frameTimes_; }

  // Clocks (read through Time).
  struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double physicsAccumulator = 0.0;
    long frameCount = 0;
    bool inPhysicsStep = false;
    int physicsStepsLastFrame = 0;
  };
  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }

  struct Settings {
    int targetFrameRate = 60;
    int resolutionCapWidth = 0;
    int resolutionCapHeight = 0;
    bool quitRequested = false;
    /// The window fills the screen; the drawing layer follows it at its next frame.
    bool fullscreen = false;
  };
  Settings& GetSettings() { return settings_; }

  // Delayed calls (reached through Component::Invoke).
  void Schedule(Component& target, const OperationInfo& op, float seconds);
  void Cancel(const Component& target, std::string_view name);
  void CancelAll(const Component& target);
  bool IsScheduled(const Component& target, std::string_view name) const;

  // Used by Entity and the scene loader.
  Entity* NewEntity(std::string name, Entity* parent, bool live);
  void MakeLive(Entity& root);
  void RegisterComponent(Component& component);
  void NotifyActivation(Component& component);
  /// A pooled clone's component is used again: its OnSetup runs again before its next step.
  void RequeueSetup(Component& component);

 private:
  struct SystemSlot {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  struct DelayedCall {
    Component* target;
    const OperationInfo* op;
    double due;
    uint64_t sequence;
  };

  void QueueSetup(Component& component);
  /// The components the steps visit: those active and enabled, in creation order. Inactive ones (the
  /// clones a pool keeps) are not in the list, so they cost a frame nothing.
  void StartStepping(Component& component);
  void StopStepping(Component& component);
  /// Calls `step` on each component of the list that is set up, active and enabled, in creation order.
  /// Components made during the pass wait for the next one; one activated during the pass is visited
  /// if it comes after the current one, one deactivated is not.
  template <typename Step>
  void StepAll(Step step);
  void RunSetups();
  void RunDelayedCalls();
  void FlushDestroyed();
  void DestroyNow(Entity& entity);
  void DestroyComponentNow(Component& component);
  void RemoveRoot(Entity* entity);
  void AddRoot(Entity* entity);
  friend class Entity;

  std::vector<std::unique_ptr<Entity>> entities_;
  std::vector<Entity*> roots_;
  std::vector<Component*> components_;   // creation order; null slots are compacted at the end of a frame
  std::vector<Component*> stepping_;     // active and enabled, in creation order (Component::order_)
  size_t stepCursor_ = 0;                // the next index of stepping_ a pass visits
  uint64_t nextComponentOrder_ = 0;
  std::vector<Component*> pendingSetup_;
  std::vector<Component*> setupScratch_;
  std::vector<Entity*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  // Scratch of the end-of-frame destruction, kept so that a warm run does not allocate.
  std::vector<Entity*> destroyBatch_;
  std::vector<Component*> componentDestroyBatch_;
  std::vector<Entity*> doomed_;
  std::vector<Component*> doomedComponents_;
  std::vector<DelayedCall> delayed_;
  uint64_t delayedSequence_ = 0;
  bool componentsDirty_ = false;
  std::vector<SystemSlot> systems_;
  std::unique_ptr<SceneManager> scenes_;
  Clock clock_;
  Settings settings_;
  FrameTimes frameTimes_;
  Engine* previous_ = nullptr;
};

/// Shorthands for game code.
inline void Destroy(Entity* entity) { Engine::Get().Destroy(entity); }
inline void Destroy(Component* component) { Engine::Get().Destroy(component); }

}  // namespace grondel
