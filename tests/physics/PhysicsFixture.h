#pragma once

// A small world for physics tests: an engine with gravity off unless a test wants it, named layers, and
// helpers that make the few entities a test needs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"

namespace grondel::testing {

using Lines = std::vector<std::string>;

/// Writes down the contact hooks its entity receives, as "enter Other", "stay Other", "exit Other",
/// "hit Other"; optional actions run inside the hooks.
class ContactRecorder : public Component {
  GRONDEL_COMPONENT(ContactRecorder)
 public:
  std::vector<std::string> log;
  std::vector<Collision> collisions;
  std::function<void(Collider&)> onEnter;
  std::function<void(const Collision&)> onHit;
  std::function<void()> onFrame;

  void FrameStep() override {
    if (onFrame) onFrame();
  }

  void OnTriggerEnter(Collider& other) override {
    log.push_back("enter " + other.GetEntity().Name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override { log.push_back("stay " + other.GetEntity().Name()); }
  void OnTriggerExit(Collider& other) override { log.push_back("exit " + other.GetEntity().Name()); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("hit " + c.collider->GetEntity().Name());
    collisions.push_back(c);
    if (onHit) onHit(c);
  }
  Lines Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest() {
    Layers::SetNames(
        {"Default", "TransparentFX", "IgnoreRaycast", "Water", "UI", "Player", "Enemy", "Ground", "Debris"});
    CollisionMatrix::Reset();
    world.SetGravity({0.0f, 0.0f});
  }
  ~PhysicsTest() override { CollisionMatrix::Reset(); }

  /// One frame of exactly one physics step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(Time::FIXED_DELTA_TIME);
  }

  Entity* Make(const std::string& name, Vec2 position, Entity* parent = nullptr) {
    Entity* e = engine.CreateEntity(name, parent);
    e->SetPosition(position);
    return e;
  }
  BoxCollider* AddBox(Entity* e, Vec2 size, bool trigger = false) {
    auto* c = e->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    c->ApplyChanges();
    return c;
  }
  CircleCollider* AddCircle(Entity* e, float radius, bool trigger = false) {
    auto* c = e->AddComponent<CircleCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    c->ApplyChanges();
    return c;
  }
  Rigidbody* AddBody(Entity* e, Rigidbody::BodyType type = Rigidbody::BodyType::Dynamic) {
    auto* rb = e->AddComponent<Rigidbody>();
    rb->SetBodyType(type);
    return rb;
  }
  ContactRecorder* Record(Entity* e) { return e->AddComponent<ContactRecorder>(); }

  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
};

}  // namespace grondel::testing
