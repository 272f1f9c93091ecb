#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// The hero in front of his tent in the skills and info menus, where he shows the skill the player looks
/// at. Entered through GrondelController::SkillsMenuMode from any state, and left only with the scene;
/// the controller's own ground check and physics step do nothing here.
class SkillsMenuState : public GrondelController::IState {
 public:
  SkillsMenuState(GrondelController& owner, GrondelAnim& facade) : IState(owner), anim(facade) {}
  GrondelController::State GetId() const override { return GrondelController::State::SkillsMenu; }
  /// Stands idle on the ground.
  void Enter() override;
  void PlayIdleAnimation();

 private:
  GrondelAnim& anim;
};

}  // namespace grondel
