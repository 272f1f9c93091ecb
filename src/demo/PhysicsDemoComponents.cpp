/*
 * Moves entities by setting their position and reports what the physics callbacks bring. The
 * dropper works in rounds: Drop resets the body and books itself again, and the first collision
 * afterwards ends the fall. The trigger counter keeps two running totals, and the number inside is
 * their difference.
 */
#include "demo/PhysicsDemoComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void DemoScroller::Describe(TypeBuilder<DemoScroller>& t) {
  t.Field("speed", &DemoScroller::speed)
      .Field("leftLimit", &DemoScroller::leftLimit)
      .Field("wrapDistance", &DemoScroller::wrapDistance);
}
GRONDEL_REGISTER_COMPONENT(DemoScroller);

void DemoScroller::FrameStep() {
  Vec3 p = GetEntity().Position();
  p.x -= speed * Time::DeltaTime();
  // The overshoot is kept: with the defaults -110.5 becomes 105.5, so tiles of equal speed keep
  // their spacing.
  if (p.x < leftLimit) p.x += wrapDistance;
  GetEntity().SetPosition(p);
}

void DemoDropper::Describe(TypeBuilder<DemoDropper>& t) {
  t.Field("start", &DemoDropper::start).Field("interval", &DemoDropper::interval);
  t.Operation("Drop", &DemoDropper::Drop);
}
GRONDEL_REGISTER_COMPONENT(DemoDropper);

void DemoDropper::OnSetup() { Drop(); }

void DemoDropper::Drop() {
  GetEntity().SetPosition(start);
  // Without this the speed of the last fall would carry over into the new one.
  if (auto* rb = GetComponent<Rigidbody>()) rb->SetVelocity({0, 0});
  falling_ = true;
  Invoke("Drop", interval);
}

void DemoDropper::OnCollisionEnter(const Collision& collision) {
  // Only the first contact of a drop counts; bounces are ignored until Drop sets falling_ again.
  if (!falling_) return;
  falling_ = false;
  ++landings_;
  const Vec3 p = GetEntity().Position();
  Log::Info("physics demo: ", GetEntity().Name(), " landed on ", collision.collider->GetEntity().Name(), " at (", p.x,
            ", ", p.y, ")");
}

void DemoTriggerCounter::Describe(TypeBuilder<DemoTriggerCounter>&) {}
GRONDEL_REGISTER_COMPONENT(DemoTriggerCounter);

void DemoTriggerCounter::OnTriggerEnter(Collider& other) {
  // Counted before the log line, so Inside already includes the newcomer.
  ++enters_;
  Log::Info("physics demo: ", other.GetEntity().Name(), " entered ", GetEntity().Name(), " (", Inside(), " inside)");
}

void DemoTriggerCounter::OnTriggerExit(Collider& other) {
  ++exits_;
  Log::Info("physics demo: ", other.GetEntity().Name(), " left ", GetEntity().Name(), " (", Inside(), " inside)");
}

}  // namespace grondel
