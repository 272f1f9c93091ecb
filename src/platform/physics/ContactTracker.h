#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class b2World;
class b2Fixture;

namespace grondel {

class Collider;
class Rigidbody;

/// The contacts and trigger overlaps of the physics world, and their delivery to the components. Box2D
/// reports contacts inside its step; they are recorded and delivered after it (Deliver), so that hooks may
/// create, destroy, enable and move anything. Exits caused outside a step are recorded where they happen
/// and delivered as soon as the call that caused them has done its work.
///
/// Trigger overlaps are kept as pairs: those Box2D has contacts for, and those it has none for (no
/// dynamic body in the pair), which this tracker finds itself at every step. A change of body type or
/// trigger flag is no departure: while it is made (SetHolding) the overlaps its ended contacts had are
/// held, and the next step keeps those that still overlap without a new enter.
class ContactTracker {
 public:
  /// Listens to the contacts of `world` and decides, by the collision matrix, which fixtures meet.
  explicit ContactTracker(b2World& world);
  ~ContactTracker();
  ContactTracker(const ContactTracker&) = delete;
  ContactTracker& operator=(const ContactTracker&) = delete;

  /// Trigger overlaps being tracked.
  int PairCount() const { return static_cast<int>(pairs_.size()); }

  /// Steps Box2D; its contacts of the step are recorded, none delivered inside it.
  void StepWorld(float dt, int velocityIterations, int positionIterations);
  /// Finds the trigger overlaps Box2D makes no contacts for among `colliders` (kinematic ones against
  /// static and kinematic ones), and checks the held and self-tracked pairs: those that still overlap
  /// go on, the others end.
  void TrackKinematicTriggers(const std::vector<Collider*>& colliders);
  /// Records a stay for every overlap that began before this step.
  void QueueStays();
  /// Delivers what was recorded to the components of both colliders (not while stepping, and once
  /// however deep the hooks' own changes nest: their contacts join the pass under way).
  void Deliver();

  /// While on, trigger contacts that Box2D ends are held instead of ended (a change of body type or of
  /// a trigger flag).
  void SetHolding(bool on) { holding_ = on; }
  /// Ends the overlaps of a collider (or of a body's colliders) that Box2D has no contact for: those
  /// this tracker found itself and those held. While holding, its self-tracked ones are held instead.
  void DropOwnTrackedPairs(const Collider& c);
  void DropOwnTrackedPairs(const Rigidbody& rb);

 private:
  class Listener;
  class Filter;

  enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    Vec2 normal;  // from a towards b
    Vec2 points[2];
    int pointCount = 0;
    Vec2 velocityA;
    Vec2 velocityB;
  };
  struct TriggerPair {
    Collider* a;
    Collider* b;
    uint64_t enteredStep;
    uint64_t seenStep;  // for pairs tracked here: the last step that saw them overlap
    bool ownTracking;   // a pair Box2D does not make contacts for (no dynamic body in it)
    bool held = false;  // its contact was ended by a change that is not a departure: checked at the next step
  };

  // Contacts from Box2D.
  void OnBeginContact(b2Fixture& fa, b2Fixture& fb, const Event& e, bool sensor);
  void OnEndContact(b2Fixture& fa, b2Fixture& fb, bool sensor);
  int FindPair(const Collider* a, const Collider* b) const;
  bool StillOverlapping(const TriggerPair& p) const;
  void Dispatch(const Event& e, Collider& self, Collider& other, bool selfIsA);

  b2World& world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::vector<TriggerPair> pairs_;
  std::vector<Event> events_;
  uint64_t step_ = 0;
  bool stepping_ = false;
  bool delivering_ = false;
  bool holding_ = false;
};

}  // namespace grondel
