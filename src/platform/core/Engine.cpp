#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneManager.h"

namespace grondel {
namespace {

Engine* current = nullptr;

}  // namespace

Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)), previous_(current) {
  current = this;
  components_.reserve(4096);
  stepping_.reserve(4096);
  pendingSetup_.reserve(1024);
  setupScratch_.reserve(1024);
  delayed_.reserve(256);
  destroyQueue_.reserve(256);
  componentDestroyQueue_.reserve(64);
}

Engine::~Engine() {
  for (Entity* root : std::vector<Entity*>(roots_)) Destroy(root);
  FlushDestroyed();
  scenes_.reset();
  while (!systems_.empty()) systems_.pop_back();
  current = previous_;
}

Engine& Engine::Get() { return *current; }

bool Engine::Exists() { return current != nullptr; }

Entity* Engine::NewEntity(std::string name, Entity* parent, bool live) {
  entities_.push_back(std::unique_ptr<Entity>(new Entity(*this, std::move(name))));
  Entity* e = entities_.back().get();
  e->live_ = live;
  e->parent_ = parent;
  if (parent) {
    parent->children_.push_back(e);
    e->activeInHierarchy_ = parent->activeInHierarchy_;
    if (parent->destroyRequested_) Destroy(e);  // made under an entity on its way out: it goes too
  } else {
    roots_.push_back(e);
  }
  return e;
}

Entity* Engine::CreateEntity(std::string name, Entity* parent) { return NewEntity(std::move(name), parent, true); }

void Engine::MakeLive(Entity& root) {
  // Collect first: creation hooks may add entities or move this one.
  std::vector<Entity*> order;
  std::vector<Entity*> stack{&root};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    order.push_back(e);
    for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(*it);
  }
  for (Entity* e : order) e->live_ = true;
  for (Entity* e : order) {
    for (size_t i = 0; i < e->components_.size(); ++i) {
      // A creation hook that destroys its entity (or an ancestor) ends the pass for that entity: the
      // components after it and its children never hear of it.
      if (e->destroyRequested_) break;
      Component& c = *e->components_[i];
      if (c.created_ || c.destroyRequested_) continue;
      RegisterComponent(c);
      c.created_ = true;
      c.OnCreate();
    }
  }
  for (Entity* e : order) {
    for (size_t i = 0; i < e->components_.size(); ++i) NotifyActivation(*e->components_[i]);
  }
}

void Engine::RegisterComponent(Component& component) {
  component.order_ = nextComponentOrder_++;
  components_.push_back(&component);
  pendingSetup_.push_back(&component);
  component.setupQueued_ = true;
}

void Engine::QueueSetup(Component& c) {
  if (c.setupDone_ || c.setupQueued_ || c.destroyRequested_) return;
  pendingSetup_.push_back(&c);
  c.setupQueued_ = true;
}

void Engine::RequeueSetup(Component& c) {
  if (!c.created_ || c.destroyRequested_) return;
  c.setupDone_ = false;
  // An inactive one is queued when it is activated.
  if (c.IsActiveAndEnabled()) QueueSetup(c);
}

void Engine::NotifyActivation(Component& c) {
  if (!c.created_) return;
  const bool should = c.IsActiveAndEnabled();
  if (should && !c.activeNotified_) {
    c.activeNotified_ = true;
    StartStepping(c);
    c.OnActivate();
    QueueSetup(c);
  } else if (!should && c.activeNotified_ && !c.destroyRequested_) {
    c.activeNotified_ = false;
    StopStepping(c);
    c.OnDeactivate();
  }
}

namespace {

std::vector<Component*>::iterator PlaceInOrder(std::vector<Component*>& list, uint64_t order) {
  return std::lower_bound(list.begin(), list.end(), order,
                          [](const Component* c, uint64_t o) { return c->CreationOrder() < o; });
}

}  // namespace

void Engine::StartStepping(Component& c) {
  const auto it = PlaceInOrder(stepping_, c.order_);
  if (it != stepping_.end() && *it == &c) return;
  const size_t index = static_cast<size_t>(it - stepping_.begin());
  stepping_.insert(it, &c);
  if (index < stepCursor_) ++stepCursor_;  // before the pass's place: it has had its turn
}

void Engine::StopStepping(Component& c) {
  const auto it = PlaceInOrder(stepping_, c.order_);
  if (it == stepping_.end() || *it != &c) return;
  const size_t index = static_cast<size_t>(it - stepping_.begin());
  stepping_.erase(it);
  if (index < stepCursor_) --stepCursor_;
}

template <typename Step>
void Engine::StepAll(Step step) {
  const uint64_t madeBefore = nextComponentOrder_;
  for (stepCursor_ = 0; stepCursor_ < stepping_.size();) {
    Component* c = stepping_[stepCursor_++];
    if (c->order_ >= madeBefore) break;  // made during this pass, as is everything after it
    if (c->setupDone_ && c->IsActiveAndEnabled()) step(*c);
  }
  stepCursor_ = 0;
}

void Engine::Destroy(Entity* entity) {
  if (!entity || entity->destroyRequested_) return;
  // Every entity below it is queued too: one moved out of the hierarchy before the end of the frame still
  // goes, with its hooks, from wherever it then is.
  const size_t first = destroyQueue_.size();
  destroyQueue_.push_back(entity);
  for (size_t i = first; i < destroyQueue_.size(); ++i) {
    Entity* e = destroyQueue_[i];
    e->destroyRequested_ = true;
    for (auto& c : e->components_) {
      if (!c->destroyRequested_) {
        c->destroyRequested_ = true;
        CancelAll(*c);
      }
    }
    for (Entity* child : e->children_) {
      if (!child->destroyRequested_) destroyQueue_.push_back(child);
    }
  }
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  CancelAll(*component);
  componentDestroyQueue_.push_back(component);
}

void Engine::FlushDestroyed() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  doomed_.clear();
  doomedComponents_.clear();
  // Hooks may destroy more; keep going until nothing new is asked for.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    destroyBatch_.clear();
    destroyBatch_.swap(destroyQueue_);
    componentDestroyBatch_.clear();
    componentDestroyBatch_.swap(componentDestroyQueue_);
    for (Component* c : componentDestroyBatch_) {
      if (c->GetEntity().destroyRequested_) continue;  // goes with its entity
      DestroyComponentNow(*c);
      doomedComponents_.push_back(c);
    }
    for (Entity* e : destroyBatch_) {
      if (e->destroyed_) continue;  // went with an entity above it
      DestroyNow(*e);
      doomed_.push_back(e);
    }
  }
  std::erase_if(components_, [](Component* c) { return c->destroyRequested_; });
  std::erase_if(stepping_, [](Component* c) { return c->destroyRequested_; });
  std::erase_if(pendingSetup_, [](Component* c) { return c->destroyRequested_; });
  for (Component* c : doomedComponents_) {
    auto& list = c->GetEntity().components_;
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  // Unlink the top of each destroyed subtree from the survivors; what lies below goes with it. One pass
  // per list, not one per entity: unloading a scene of many roots stays linear.
  const auto doomed = [](const Entity* e) { return e->destroyRequested_; };
  const Entity* lastParent = nullptr;
  for (Entity* e : doomed_) {
    Entity* parent = e->parent_;
    if (parent && !parent->destroyRequested_ && parent != lastParent) {
      std::erase_if(parent->children_, doomed);
      lastParent = parent;
    }
  }
  std::erase_if(roots_, doomed);
  std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->destroyRequested_; });
}

void Engine::DestroyNow(Entity& entity) {
  // Children first, so that a parent's OnDestroy still finds nothing half-gone above it. Children made
  // or moved under it after the destruction was asked for go too.
  entity.destroyRequested_ = true;
  entity.destroyed_ = true;
  for (size_t i = 0; i < entity.children_.size(); ++i) DestroyNow(*entity.children_[i]);
  for (size_t i = 0; i < entity.components_.size(); ++i) {
    Component& c = *entity.components_[i];
    if (!c.destroyRequested_) {
      c.destroyRequested_ = true;
      CancelAll(c);
    }
    DestroyComponentNow(c);
  }
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.activeNotified_) {
    c.activeNotified_ = false;
    c.OnDeactivate();
  }
  if (c.created_) c.OnDestroy();
  c.created_ = false;
}

void Engine::RemoveRoot(Entity* entity) { std::erase(roots_, entity); }

void Engine::AddRoot(Entity* entity) { roots_.push_back(entity); }

void Engine::DestroySceneEntities() {
  for (Entity* root : std::vector<Entity*>(roots_)) {
    if (!root->keptAcrossSceneLoads_) Destroy(root);
  }
  FlushDestroyed();
}

void Engine::SendApplicationPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]->destroyRequested_) components_[i]->OnApplicationPause(paused);
  }
}

void Engine::SendApplicationQuit() {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]->destroyRequested_) components_[i]->OnApplicationQuit();
  }
}

namespace {

Entity* FindIn(Entity* e, std::string_view name) {
  if (!e->IsActiveInHierarchy() || e->IsDestroyRequested()) return nullptr;
  if (e->Name() == name) return e;
  for (Entity* child : e->Children()) {
    if (Entity* found = FindIn(child, name)) return found;
  }
  return nullptr;
}

Entity* FindTagIn(Entity* e, std::string_view tag) {
  if (!e->IsActiveInHierarchy() || e->IsDestroyRequested()) return nullptr;
  if (e->CompareTag(tag)) return e;
  for (Entity* child : e->Children()) {
    if (Entity* found = FindTagIn(child, tag)) return found;
  }
  return nullptr;
}

}  // namespace

Entity* Engine::Find(std::string_view name) const {
  const size_t slash = name.find('/');
  const std::string_view first = name.substr(0, slash);
  for (Entity* root : roots_) {
    if (Entity* e = FindIn(root, first)) {
      if (slash == std::string_view::npos) return e;
      return e->FindChild(name.substr(slash + 1));
    }
  }
  return nullptr;
}

Entity* Engine::FindWithTag(std::string_view tag) const {
  for (Entity* root : roots_) {
    if (Entity* e = FindTagIn(root, tag)) return e;
  }
  return nullptr;
}

// --- the frame ---------------------------------------------------------------------------------------

void Engine::RunSetups() {
  // A set-up may create or activate components; those are set up in a further pass. One that is not
  // active leaves the list: its activation queues it again (so that the inactive clones a pool keeps
  // cost no frame anything).
  for (int pass = 0; pass < 8 && !pendingSetup_.empty(); ++pass) {
    setupScratch_.clear();
    setupScratch_.swap(pendingSetup_);
    for (size_t i = 0; i < setupScratch_.size(); ++i) {
      Component* c = setupScratch_[i];
      c->setupQueued_ = false;
      if (c->destroyRequested_ || c->setupDone_ || !c->IsActiveAndEnabled()) continue;
      c->setupDone_ = true;
      c->OnSetup();
    }
  }
}

void Engine::Frame(float unscaledDt) {
  using Watch = std::chrono::steady_clock;
  const auto millis = [](Watch::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const auto frameStart = Watch::now();
  Watch::duration physicsTime{}, drawTime{};
  Clock& k = clock_;
  k.unscaledDeltaTime = unscaledDt;
  k.deltaTime = unscaledDt * k.timeScale;
  k.unscaledTime += unscaledDt;
  k.time += k.deltaTime;
  ++k.frameCount;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->BeginFrame();

  // Physics steps due in scaled time, at most MAX_PHYSICS_STEPS_PER_FRAME; the rest is dropped so that a
  // slow frame does not snowball.
  const double step = Time::FIXED_DELTA_TIME;
  k.physicsAccumulator += k.deltaTime;
  int steps = static_cast<int>(std::floor(k.physicsAccumulator / step + 1e-9));
  if (steps > Time::MAX_PHYSICS_STEPS_PER_FRAME) {
    steps = Time::MAX_PHYSICS_STEPS_PER_FRAME;
    k.physicsAccumulator = std::fmod(k.physicsAccumulator, step);
  } else {
    k.physicsAccumulator -= steps * step;
  }
  if (k.physicsAccumulator < 0) k.physicsAccumulator = 0;
  k.physicsStepsLastFrame = steps;
  for (int i = 0; i < steps; ++i) {
    RunSetups();
    k.inPhysicsStep = true;
    StepAll([](Component& c) { c.PhysicsStep(); });
    const auto physicsStart = Watch::now();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->StepPhysics(Time::FIXED_DELTA_TIME);
    physicsTime += Watch::now() - physicsStart;
    k.fixedTime += step;
    k.inPhysicsStep = false;
  }

  RunSetups();
  StepAll([](Component& c) { c.FrameStep(); });
  RunDelayedCalls();
  StepAll([](Component& c) { c.LateFrameStep(); });

  const auto drawStart = Watch::now();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Draw();
  drawTime = Watch::now() - drawStart;

  FlushDestroyed();
  scenes_->EndOfFrame();

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->EndFrame();
  frameTimes_.physics = millis(physicsTime);
  frameTimes_.drawing = millis(drawTime);
  frameTimes_.simulation = millis(Watch::now() - frameStart - physicsTime - drawTime);
}

// --- delayed calls -----------------------------------------------------------------------------------

void Engine::Schedule(Component& target, const OperationInfo& op, float seconds) {
  delayed_.push_back({&target, &op, clock_.time + std::max(0.0f, seconds), ++delayedSequence_});
}

void Engine::Cancel(const Component& target, std::string_view name) {
  std::erase_if(delayed_, [&](const DelayedCall& d) { return d.target == &target && d.op->name == name; });
}

void Engine::CancelAll(const Component& target) {
  std::erase_if(delayed_, [&](const DelayedCall& d) { return d.target == &target; });
}

bool Engine::IsScheduled(const Component& target, std::string_view name) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const DelayedCall& d) { return d.target == &target && d.op->name == name; });
}

void Engine::RunDelayedCalls() {
  // Calls scheduled while these run wait for the next frame; due calls run in order of due time.
  const uint64_t lastSequence = delayedSequence_;
  const double now = clock_.time;
  for (;;) {
    size_t best = delayed_.size();
    for (size_t i = 0; i < delayed_.size(); ++i) {
      const DelayedCall& d = delayed_[i];
      if (d.sequence > lastSequence || d.due > now + 1e-9) continue;
      if (best == delayed_.size() || d.due < delayed_[best].due ||
          (d.due == delayed_[best].due && d.sequence < delayed_[best].sequence)) {
        best = i;
      }
    }
    if (best == delayed_.size()) break;
    const DelayedCall call = delayed_[best];
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(best));
    call.op->call(*call.target);
  }
}

}  // namespace grondel
