#include "effects/Rotator.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void Rotator::Describe(TypeBuilder<Rotator>& t) { t.Field("angleSpeed", &Rotator::angleSpeed); }
GRONDEL_REGISTER_COMPONENT(Rotator);

void Rotator::FrameStep() {
  Entity& e = GetEntity();
  // Kept within one turn, so that a spin of hours keeps its precision.
  e.SetLocalRotation(std::fmod(e.LocalRotation() + angleSpeed * Time::DeltaTime(), 360.0f));
}

}  // namespace grondel
