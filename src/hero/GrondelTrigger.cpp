/*
 * Funnels a trigger's enter and stay contacts through one filter into an event.
 */
#include "hero/GrondelTrigger.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Collider.h"

namespace grondel {

void GrondelTrigger::Describe(TypeBuilder<GrondelTrigger>& t) {
  t.Field("sendStayTrigger", &GrondelTrigger::sendStayTrigger);
}
GRONDEL_REGISTER_COMPONENT(GrondelTrigger);

// The component has a single stay flag, so the latest call decides it for earlier handlers too.
Event<Collider&>::Id GrondelTrigger::SetOnTrigger(std::function<void(Collider&)> onTriggerEvent, bool sendStay) {
  sendStayTrigger = sendStay;
  return onTrigger.Subscribe(std::move(onTriggerEvent));
}

void GrondelTrigger::OnTriggerEnter(Collider& other) { Relay(other); }

void GrondelTrigger::OnTriggerStay(Collider& other) {
  // Stays are filtered afresh, so a collider disabled after entering is no longer reported.
  if (sendStayTrigger) Relay(other);
}

void GrondelTrigger::Relay(Collider& other) {
  if (!other.IsEnabled() || other.IsTrigger()) return;
  onTrigger.Invoke(other);
}

}  // namespace grondel
