/*
 * Lists both jump force curves by name for the field codec, after Skill's fields.
 */
#include "progress/JumpSkill.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void JumpSkill::Describe(TypeBuilder<JumpSkill>& t) {
  t.Base<Skill>()
      .Field("jumpForce", &JumpSkill::jumpForce)
      .Field("doubleJumpForce", &JumpSkill::doubleJumpForce);
}

}  // namespace grondel
