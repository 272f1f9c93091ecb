/*
 * Describes the skill's two curves, after the fields it takes over from its Skill base.
 */
#include "progress/SpeedSkill.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void SpeedSkill::Describe(TypeBuilder<SpeedSkill>& t) {
  t.Base<Skill>()
      .Field("speed", &SpeedSkill::speed)
      .Field("groundAttackDurationMultiplier", &SpeedSkill::groundAttackDurationMultiplier);
}

}  // namespace grondel
