/*
 * Lists the roll attack's two level curves by name for the field codec, after Skill's fields.
 */
#include "progress/RollAttackSkill.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void RollAttackSkill::Describe(TypeBuilder<RollAttackSkill>& t) {
  t.Base<Skill>()
      .Field("hitCheckRadius", &RollAttackSkill::hitCheckRadius)
      .Field("rollsCount", &RollAttackSkill::rollsCount);
}

}  // namespace grondel
