#include "platform/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

using b2bridge::ColliderOf;
using b2bridge::FromB2;

// --- Box2D callbacks ---------------------------------------------------------------------------------

class ContactTracker::Listener : public b2ContactListener {
 public:
  explicit Listener(ContactTracker& tracker) : tracker_(tracker) {}

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const bool sensor = fa->IsSensor() || fb->IsSensor();
    Event e{};
    e.kind = sensor ? EventKind::TriggerEnter : EventKind::CollisionEnter;
    if (!sensor) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.normal = {wm.normal.x, wm.normal.y};
      e.pointCount = contact->GetManifold()->pointCount;
      for (int i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(wm.points[i]);
      const b2Vec2 at = e.pointCount > 0 ? wm.points[0] : fa->GetBody()->GetPosition();
      e.velocityA = FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
      e.velocityB = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
    }
    tracker_.OnBeginContact(*fa, *fb, e, sensor);
  }

  void EndContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    tracker_.OnEndContact(*fa, *fb, fa->IsSensor() || fb->IsSensor());
  }

 private:
  ContactTracker& tracker_;
};

/// Layers decide which fixtures meet. Box2D's own category bits are 16 wide while the engine has 32
/// layers, so the test reads the full collision matrix instead.
class ContactTracker::Filter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return CollisionMatrix::Collides(ColliderOf(a)->GetEntity().Layer(), ColliderOf(b)->GetEntity().Layer());
  }
};

// --- the tracker -------------------------------------------------------------------------------------

ContactTracker::ContactTracker(b2World& world)
    : world_(world), listener_(std::make_unique<Listener>(*this)), filter_(std::make_unique<Filter>()) {
  world_.SetContactListener(listener_.get());
  world_.SetContactFilter(filter_.get());
  pairs_.reserve(256);
  events_.reserve(1024);
}

ContactTracker::~ContactTracker() { world_.SetContactListener(nullptr); }

void ContactTracker::StepWorld(float dt, int velocityIterations, int positionIterations) {
  ++step_;
  stepping_ = true;
  world_.Step(dt, velocityIterations, positionIterations);
  stepping_ = false;
}

int ContactTracker::FindPair(const Collider* a, const Collider* b) const {
  for (size_t i = 0; i < pairs_.size(); ++i) {
    const TriggerPair& p = pairs_[i];
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return static_cast<int>(i);
  }
  return -1;
}

void ContactTracker::OnBeginContact(b2Fixture& fa, b2Fixture& fb, const Event& e, bool sensor) {
  Collider* a = ColliderOf(&fa);
  Collider* b = ColliderOf(&fb);
  if (sensor) {
    if (const int i = FindPair(a, b); i >= 0) {
      // A held overlap that Box2D found again (or one tracked here that Box2D now sees): it goes on,
      // with no second enter.
      pairs_[i].held = false;
      pairs_[i].ownTracking = false;
      pairs_[i].seenStep = step_;
      return;
    }
    pairs_.push_back({a, b, step_, step_, false});
  }
  Event copy = e;
  copy.a = a;
  copy.b = b;
  events_.push_back(copy);
}

void ContactTracker::OnEndContact(b2Fixture& fa, b2Fixture& fb, bool sensor) {
  if (!sensor) return;
  Collider* a = ColliderOf(&fa);
  Collider* b = ColliderOf(&fb);
  const int i = FindPair(a, b);
  if (i < 0) return;
  if (holding_) {
    pairs_[i].held = true;
    return;
  }
  pairs_.erase(pairs_.begin() + i);
  events_.push_back({EventKind::TriggerExit, a, b});
}

void ContactTracker::DropOwnTrackedPairs(const Collider& c) {
  for (size_t i = pairs_.size(); i-- > 0;) {
    const TriggerPair p = pairs_[i];
    if (p.a != &c && p.b != &c) continue;
    if (holding_) {
      if (p.ownTracking) pairs_[i].held = true;
    } else if (p.ownTracking || p.held) {
      // Box2D has no contact for these: the tracker ends them itself.
      pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
      events_.push_back({EventKind::TriggerExit, p.a, p.b});
    }
  }
}

void ContactTracker::DropOwnTrackedPairs(const Rigidbody& rb) {
  for (Collider* c : rb.colliders_) DropOwnTrackedPairs(*c);
}

void ContactTracker::TrackKinematicTriggers(const std::vector<Collider*>& colliders) {
  // Box2D makes no contacts between two bodies of which none is dynamic. Triggers still see such pairs
  // when one of them is kinematic (a moving trigger passing a static one, a kinematic body through a
  // static trigger), so the tracker finds those overlaps itself.
  struct Finder : b2QueryCallback {
    ContactTracker* tracker;
    Collider* self;
    b2Fixture* fixture;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* own = fixture->GetBody();
      b2Body* other = f->GetBody();
      if (other == own || other->GetType() == b2_dynamicBody || !other->IsEnabled()) return true;
      if (!fixture->IsSensor() && !f->IsSensor()) return true;
      Collider* o = ColliderOf(f);
      if (!CollisionMatrix::Collides(self->GetEntity().Layer(), o->GetEntity().Layer())) return true;
      if (!b2TestOverlap(fixture->GetShape(), 0, f->GetShape(), 0, own->GetTransform(), other->GetTransform())) {
        return true;
      }
      const int i = tracker->FindPair(self, o);
      if (i >= 0) {
        TriggerPair& p = tracker->pairs_[i];
        p.seenStep = tracker->step_;
        if (p.held) {
          p.held = false;
          p.ownTracking = true;
        }
      } else {
        tracker->pairs_.push_back({self, o, tracker->step_, tracker->step_, true});
        tracker->events_.push_back({EventKind::TriggerEnter, self, o});
      }
      return true;
    }
  } finder;
  finder.tracker = this;
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider& c = *colliders[i];
    if (!c.fixture_) continue;
    const b2Body* body = c.fixture_->GetBody();
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    finder.self = &c;
    finder.fixture = c.fixture_;
    world_.QueryAABB(&finder, c.fixture_->GetAABB(0));
  }
  // Tracked pairs no query saw, and held pairs Box2D did not find again, go on while their shapes still
  // overlap with a trigger in them (two static colliders, say, that no query looks at); the others end.
  for (size_t i = pairs_.size(); i-- > 0;) {
    TriggerPair& p = pairs_[i];
    if (!p.held && (!p.ownTracking || p.seenStep == step_)) continue;
    if (StillOverlapping(p)) {
      p.held = false;
      p.ownTracking = true;
      p.seenStep = step_;
      continue;
    }
    const TriggerPair gone = p;
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
    events_.push_back({EventKind::TriggerExit, gone.a, gone.b});
  }
}

bool ContactTracker::StillOverlapping(const TriggerPair& p) const {
  const b2Fixture* fa = p.a->fixture_;
  const b2Fixture* fb = p.b->fixture_;
  if (!fa || !fb || !fa->GetBody()->IsEnabled() || !fb->GetBody()->IsEnabled()) return false;
  if (!fa->IsSensor() && !fb->IsSensor()) return false;
  if (fa->GetBody() == fb->GetBody()) return false;
  if (!CollisionMatrix::Collides(p.a->GetEntity().Layer(), p.b->GetEntity().Layer())) return false;
  return b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                       fb->GetBody()->GetTransform());
}

void ContactTracker::QueueStays() {
  for (size_t i = 0; i < pairs_.size(); ++i) {
    if (pairs_[i].enteredStep < step_) events_.push_back({EventKind::TriggerStay, pairs_[i].a, pairs_[i].b});
  }
}

// --- delivery ----------------------------------------------------------------------------------------

void ContactTracker::Deliver() {
  if (delivering_ || stepping_) return;
  delivering_ = true;
  // Hooks may cause more contacts to end (a collider disabled in a hook); those join this pass.
  constexpr size_t MAX_EVENTS_PER_PASS = 100000;
  for (size_t i = 0; i < events_.size(); ++i) {
    if (i == MAX_EVENTS_PER_PASS) {
      Log::ErrorOnce("physics-contact-storm", "physics: contact hooks keep causing new contacts (", MAX_EVENTS_PER_PASS,
                     " in one pass); the rest of this pass is dropped");
      break;
    }
    const Event e = events_[i];
    if (e.kind != EventKind::TriggerExit && (e.a->IsDestroyRequested() || e.b->IsDestroyRequested())) continue;
    Dispatch(e, *e.a, *e.b, true);
    Dispatch(e, *e.b, *e.a, false);
  }
  events_.clear();
  delivering_ = false;
}

void ContactTracker::Dispatch(const Event& e, Collider& self, Collider& other, bool selfIsA) {
  Entity& entity = self.GetEntity();
  const bool exit = e.kind == EventKind::TriggerExit;
  for (size_t k = 0; k < entity.Components().size(); ++k) {
    Component* comp = entity.Components()[k].get();
    // An exit also reaches the components of an entity that has just been deactivated.
    if (exit ? (!comp->IsEnabled() || comp->IsDestroyRequested()) : !comp->IsActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        comp->OnTriggerEnter(other);
        break;
      case EventKind::TriggerStay:
        comp->OnTriggerStay(other);
        break;
      case EventKind::TriggerExit:
        comp->OnTriggerExit(other);
        break;
      case EventKind::CollisionEnter: {
        Collision col;
        col.collider = &other;
        col.rigidbody = other.AttachedRigidbody();
        col.otherCollider = &self;
        col.pointCount = e.pointCount;
        col.points[0] = e.points[0];
        col.points[1] = e.points[1];
        col.normal = selfIsA ? -e.normal : e.normal;
        col.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        comp->OnCollisionEnter(col);
        break;
      }
    }
  }
}

}  // namespace grondel
