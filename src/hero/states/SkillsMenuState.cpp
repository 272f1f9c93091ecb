#include "hero/states/SkillsMenuState.h"

namespace grondel {

void SkillsMenuState::Enter() { PlayIdleAnimation(); }

void SkillsMenuState::PlayIdleAnimation() {
  anim.SetGround(true);
  anim.SetIdle(true);
  anim.Idle();
}

}  // namespace grondel
