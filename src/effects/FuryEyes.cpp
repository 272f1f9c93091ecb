#include "effects/FuryEyes.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void FuryEyes::Describe(TypeBuilder<FuryEyes>& t) {
  t.Field("maxShowDelay", &FuryEyes::maxShowDelay)
      .Field("delayBeforeOpen", &FuryEyes::delayBeforeOpen)
      .Field("maxOpenDelay", &FuryEyes::maxOpenDelay)
      .Field("delayBeforeMove", &FuryEyes::delayBeforeMove)
      .Field("delayBeforeMoveVariation", &FuryEyes::delayBeforeMoveVariation)
      .Field("maxMoveDelay", &FuryEyes::maxMoveDelay)
      .Field("maxCloseDelay", &FuryEyes::maxCloseDelay);
}
GRONDEL_REGISTER_COMPONENT(FuryEyes);

void FuryEyes::ShowEyes() {}

void FuryEyes::CloseEyes() {}

}  // namespace grondel
