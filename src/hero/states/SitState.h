#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// The hero sits in the menu; nothing runs at his steps. The first collider that enters his trigger
/// volume (the rock that opens a run) plays the hit animation, whose events then start the run. Later
/// contacts (the bounced rock, scenery passing through his volume) are ignored, so the hit never
/// replays.
class SitState : public GrondelController::IState {
 public:
  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::Sit; }
  void Enter() override;
  void OnSensorEnter(Collider& other) override;


 private:
  bool hit = false;
};

}  // namespace grondel
