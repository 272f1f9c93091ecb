/*
 * Lists the air attack's three level curves by name for the field codec, after the fields it
 * shares through Skill.
 */
#include "progress/JumpAttackSkill.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void JumpAttackSkill::Describe(TypeBuilder<JumpAttackSkill>& t) {
  t.Base<Skill>()
      .Field("hitCheckRadius", &JumpAttackSkill::hitCheckRadius)
      .Field("attackForce", &JumpAttackSkill::attackForce)
      .Field("afterLandingDuration", &JumpAttackSkill::afterLandingDuration);
}

}  // namespace grondel
