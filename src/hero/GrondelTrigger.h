#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace grondel {

/// Relays the contacts of a trigger on a child entity of the hero to his controller: contact hooks reach
/// only the components of the collider's own entity. A collider that enters (and, with
/// `sendStayTrigger`, every physics step while it stays) is reported through `onTrigger`, unless it is
/// disabled or is itself a trigger. Leaving is not reported.
class GrondelTrigger : public Component {
  GRONDEL_COMPONENT(GrondelTrigger)
 public:
  Event<Collider&> onTrigger;
  /// Report a collider again at every physics step while it stays inside.
  bool sendStayTrigger = false;

  /// Subscribes the handler and sets whether stays are reported.
  Event<Collider&>::Id SetOnTrigger(std::function<void(Collider&)> onTriggerEvent, bool sendStay);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

 private:
  void Relay(Collider& other);
};

}  // namespace grondel
