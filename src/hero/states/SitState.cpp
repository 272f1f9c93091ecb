/*
 * Enter re-arms the latch that lets one contact play the hit.
 */
#include "hero/states/SitState.h"

namespace grondel {

void SitState::Enter() { hit = false; }

void SitState::OnSensorEnter(Collider&) {
  if (hit) return;
  hit = true;
  controller.anim.Hit();
}

}  // namespace grondel
