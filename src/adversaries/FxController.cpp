/*
 * Gives a cloned effect its short life: setup schedules DeleteMe, and until that fires every frame
 * step shifts the entity left by a share of the world speed.
 */
#include "adversaries/FxController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/ClonePool.h"
#include "world/WorldSpeed.h"

namespace grondel {

void FxController::Describe(TypeBuilder<FxController>& t) {
  t.Field("deleteAfterTime", &FxController::deleteAfterTime).Field("speedDamping", &FxController::speedDamping);
  t.Operation("DeleteMe", &FxController::DeleteMe);
}
GRONDEL_REGISTER_COMPONENT(FxController);

void FxController::OnSetup() { Invoke("DeleteMe", deleteAfterTime); }

void FxController::FrameStep() {
  // At a world speed of 20 the default damping of 0.7 gives 14 units per second.
  GetEntity().Translate({-WorldSpeed::Get() * speedDamping * Time::DeltaTime(), 0.0f, 0.0f});
}

void FxController::DeleteMe() { ReleaseClone(GetEntity()); }

}  // namespace grondel
