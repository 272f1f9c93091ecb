/*
 * Two operations take turns: each sets the wind and then books the other by name, so a single call
 * keeps the cycle going. OnSetup makes that first call, after which a round lasts 1.3 seconds with
 * the default durations.
 */
#include "effects/FireWindController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/particles/WindZone.h"

namespace grondel {

void FireWindController::Describe(TypeBuilder<FireWindController>& t) {
  t.Field("weakWind", &FireWindController::weakWind)
      .Field("weakDuration", &FireWindController::weakDuration, 0.0f, 1e6f)
      .Field("strongWind", &FireWindController::strongWind)
      .Field("strongDuration", &FireWindController::strongDuration, 0.0f, 1e6f);
  t.Operation("SetWeakWind", &FireWindController::SetWeakWind).Operation("SetStrongWind", &FireWindController::SetStrongWind);
}
GRONDEL_REGISTER_COMPONENT(FireWindController);

// Looked up once; a wind zone added to the entity later is not picked up.
void FireWindController::OnCreate() { wz = GetComponent<WindZone>(); }

void FireWindController::OnSetup() { SetWeakWind(); }

void FireWindController::SetWeakWind() {
  if (wz) wz->windMain = weakWind;
  Invoke("SetStrongWind", weakDuration);
}

void FireWindController::SetStrongWind() {
  if (wz) wz->windMain = strongWind;
  Invoke("SetWeakWind", strongDuration);
}

}  // namespace grondel
