/*
 * Lists the two lives curves by name for the field codec, after Skill's fields.
 */
#include "progress/LivesSkill.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void LivesSkill::Describe(TypeBuilder<LivesSkill>& t) {
  t.Base<Skill>()
      .Field("livesCount", &LivesSkill::livesCount)
      .Field("immortalityDuration", &LivesSkill::immortalityDuration);
}

}  // namespace grondel
