#include "progress/Trap.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void Trap::Describe(TypeBuilder<Trap>& t) { t.Field("start", &Trap::start).Field("length", &Trap::length); }

}  // namespace grondel
