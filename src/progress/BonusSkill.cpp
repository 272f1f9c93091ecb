/*
 * Lists a bonus skill's fields for the data codec: those of Skill, then its two curves.
 */
#include "progress/BonusSkill.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void BonusSkill::Describe(TypeBuilder<BonusSkill>& t) {
  t.Base<Skill>()
      .Field("coinsMultiplier", &BonusSkill::coinsMultiplier)
      .Field("furyMultiplier", &BonusSkill::furyMultiplier);
}

}  // namespace grondel
