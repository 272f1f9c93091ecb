/*
 * Shifts the entity along x each frame by world speed times frame time: at speed 60, a frame of
 * 0.02 s moves it 1.2 units left.
 */
#include "adversaries/BloodSplashController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "world/WorldSpeed.h"

namespace grondel {

void BloodSplashController::Describe(TypeBuilder<BloodSplashController>& /*t*/) {}
GRONDEL_REGISTER_COMPONENT(BloodSplashController);

void BloodSplashController::FrameStep() {
  GetEntity().Translate({-WorldSpeed::Get() * Time::DeltaTime(), 0.0f, 0.0f});
}

}  // namespace grondel
