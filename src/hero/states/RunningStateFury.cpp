// The fury machine of the running state: the meter charged by kills and fury bonuses, the berserk phase,
// the slow-down and the burst.

#include "hero/states/RunningState.h"

namespace grondel {

void RunningState::ChargeFury(float) {}
void RunningState::ResetFuryCharge() {}
void RunningState::UpdateFuryCharge() {}
void RunningState::UpdateFury() {}
void RunningState::UpdateFuryDischarge() {}
void RunningState::UpdateFuryBurstSlowDown() {}
void RunningState::UpdateFuryBurst() {}
void RunningState::ActivateFury() {}
void RunningState::ActivateFuryBurstSlowDown() {}
void RunningState::ActivateFuryBurst() {}
void RunningState::DeactivateFury() {}
void RunningState::EnableFurySpeed() {}
void RunningState::SetWorldSpeedMultiplier(float) {}
void RunningState::ShowFuryProgress() {}
void RunningState::HideFuryProgress() {}

}  // namespace grondel
