// The defensive side of the running state: what the hero's body and sensors meet (enemies, their weapons,
// obstacles, bonuses, pits), his spare lives and the blinking immortality after a lost one.

#include "hero/states/RunningState.h"

#include "hero/GrondelLinks.h"
#include "hero/states/GameOverState.h"

namespace grondel {

void RunningState::OnBodyTrigger(Collider&) {}
void RunningState::OnSensorEnter(Collider&) {}
void RunningState::OnSensorStay(Collider&) {}
void RunningState::OnSensorExit(Collider&) {}
void RunningState::OnNemesisFleed() { GameOver(false); }
bool RunningState::CollisionWithEnemy(Entity&) { return false; }
bool RunningState::CollisionWithObstacle(Entity&) { return false; }
void RunningState::CollisionWithBonus(Entity&) {}
bool RunningState::CanEnemyBeDestroyedDuringCollision(Entity&) { return false; }
void RunningState::EnemyTrigger(Collider&) {}
bool RunningState::CanExploitEnemyWeapon(Entity&) { return false; }
void RunningState::UpdateWeaponTrigger() {}
void RunningState::TrapTrigger(Collider&) {}
void RunningState::ApplyBounceForce(Entity&) {}
float RunningState::GetDestructionForce() const { return GrondelLinks::WorldSpeed(); }
bool RunningState::ConsumeLife() { return false; }
void RunningState::StartImmortality() {}
void RunningState::UpdateImmortality() {}
void RunningState::FinishImmortality() {}
void RunningState::UpdateLives() { controller.SetLivesDisplay(lives); }

void RunningState::GameOver(bool finalEnemy) {
  GrondelController& c = controller;
  c.finalEnemyKilled = finalEnemy;
  DeactivateFury();
  FinishImmortality();
  c.ChangeState(*c.gameOverState);
  StopFootstepsAndRollSfx();
  if (finalEnemy) GrondelLinks::PlayVoiceSfx(c.winLaughSfx, true);
}

}  // namespace grondel
