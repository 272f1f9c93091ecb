/*
 * Lists the ground attack's two level curves by name for the field codec, after Skill's own
 * fields.
 */
#include "progress/GroundAttackSkill.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void GroundAttackSkill::Describe(TypeBuilder<GroundAttackSkill>& t) {
  t.Base<Skill>()
      .Field("hitCheckRadius", &GroundAttackSkill::hitCheckRadius)
      .Field("attackDuration", &GroundAttackSkill::attackDuration);
}

}  // namespace grondel
