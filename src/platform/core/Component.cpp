/*
 * Checks and sets the component's own flags and passes the rest to the engine, which keeps the
 * delayed calls and sends the activation hooks; operations are looked up by name in the type
 * description.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace grondel {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before OnCreate only the flag changes; the engine's creation pass sends the activation
  // afterwards.
  if (created_) entity_->GetEngine().NotifyActivation(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyRequested_ && entity_ && entity_->IsActiveInHierarchy();
}

void Component::Invoke(std::string_view operation, float seconds) {
  // The destroy request has already cancelled this component's calls, so one queued now could
  // outlive it in the engine's list.
  if (destroyRequested_) return;
  const OperationInfo* op = GetType().FindOperation(operation);
  if (!op) {
    Log::ErrorOnce(GetType().name + "." + std::string(operation), GetType().name, " has no operation \"",
                   operation, "\" to invoke");
    return;
  }
  entity_->GetEngine().Schedule(*this, *op, seconds);
}

void Component::CancelInvoke(std::string_view operation) { entity_->GetEngine().Cancel(*this, operation); }

void Component::CancelInvoke() { entity_->GetEngine().CancelAll(*this); }

bool Component::IsInvoking(std::string_view operation) const {
  return entity_->GetEngine().IsScheduled(*this, operation);
}

bool Component::CallOperation(std::string_view operation) {
  const OperationInfo* op = GetType().FindOperation(operation);
  if (!op) {
    Log::ErrorOnce(GetType().name + "." + std::string(operation), GetType().name, " has no operation \"",
                   operation, "\"");
    return false;
  }
  op->call(*this);
  return true;
}

}  // namespace grondel
