/*
 * Describes the probe's fields and operations by name and registers it, so that scene files can
 * create it.
 */
#include "platform/Probe.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel::testing {

void Probe::Describe(TypeBuilder<Probe>& t) {
  t.Field("label", &Probe::label).Field("other", &Probe::other);
  t.Operation("Ping", &Probe::Ping).Operation("ActivateSelf", &Probe::ActivateSelf);
}
GRONDEL_REGISTER_COMPONENT(Probe);

}  // namespace grondel::testing
