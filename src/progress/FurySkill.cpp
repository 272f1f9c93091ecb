/*
 * Lists the fury skill's fields for the data codec, the base Skill's first and then the thirteen
 * curves.
 */
#include "progress/FurySkill.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

// GameData's CheckCurves walks this list and treats each field that Skill lacks as a SkillCurve,
// reading its type and values. A field of another kind added here would not fit that check.
void FurySkill::Describe(TypeBuilder<FurySkill>& t) {
  t.Base<Skill>()
      .Field("fury", &FurySkill::fury)
      .Field("duration", &FurySkill::duration)
      .Field("enemiesCount", &FurySkill::enemiesCount)
      .Field("particlesMultiplier", &FurySkill::particlesMultiplier)
      .Field("chargeParticlesMultiplier", &FurySkill::chargeParticlesMultiplier)
      .Field("hitCheckRadius", &FurySkill::hitCheckRadius)
      .Field("speedMultiplier", &FurySkill::speedMultiplier)
      .Field("fxRadius", &FurySkill::fxRadius)
      .Field("burstSlowDownDuration", &FurySkill::burstSlowDownDuration)
      .Field("burstFxRadius", &FurySkill::burstFxRadius)
      .Field("burstFxDuration", &FurySkill::burstFxDuration)
      .Field("burstFxParticlesMultiplier", &FurySkill::burstFxParticlesMultiplier)
      .Field("burstFxParticlesSize", &FurySkill::burstFxParticlesSize);
}

}  // namespace grondel
