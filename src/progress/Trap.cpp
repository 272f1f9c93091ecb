/*
 * Describes a pit's two tile numbers, both limited to 0 through EnvironmentType::MAX_TILES.
 */
#include "progress/Trap.h"

#include "platform/data/FieldCodec.h"
#include "progress/EnvironmentType.h"

namespace grondel {

void Trap::Describe(TypeBuilder<Trap>& t) { t.Field("start", &Trap::start, 0, EnvironmentType::MAX_TILES).Field("length", &Trap::length, 0, EnvironmentType::MAX_TILES); }

}  // namespace grondel
