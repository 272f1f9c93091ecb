#include "game/GameLinks.h"

#include "adversaries/EnemyController.h"
#include "adversaries/ObstacleController.h"
#include "game/GameController.h"

namespace grondel {

void GameLinks::Attach() {
  GrondelLinks::SetGame(this);
  EnemyLinks::SetGame(this);
}

void GameLinks::Detach() {
  if (GrondelLinks::GetGame() == this) GrondelLinks::SetGame(nullptr);
  if (EnemyLinks::GetGame() == this) EnemyLinks::SetGame(nullptr);
}

float GameLinks::RunSpeedMultiplier() const { return game_.GetSpeedMultiplier(); }

bool GameLinks::IsPaused() const { return game_.IsPaused(); }

bool GameLinks::IsOnRunControl(Vec2 screen) const { return game_.IsOnRunControl(screen); }

const EnvironmentType* GameLinks::CurrentEnvironment() const { return game_.GetCurrentEnvironment(); }

void GameLinks::StartRun() { game_.StartRun(); }

void GameLinks::OnJump() { game_.OnJump(); }

void GameLinks::OnAttack() { game_.OnAttack(); }

void GameLinks::OnEnemyDestroyed(EnemyController& enemy) { game_.OnEnemyDestroyed(enemy); }

void GameLinks::OnObstacleDestroyed(const ObstacleController& obstacle) { game_.OnObstacleDestroyed(obstacle); }

void GameLinks::OnCoinsCollected(int coins) { game_.OnCoinsCollected(coins); }

void GameLinks::OnSurvivedDeadlyCollision() { game_.OnSurvivedDeadlyCollision(); }

void GameLinks::OnGameOver(bool finalEnemyKilled) { game_.OnGameOver(finalEnemyKilled); }

void GameLinks::OnFury(bool enabled) { game_.OnFury(enabled); }

bool GameLinks::IsGameOver() const { return game_.IsGameOver(); }

}  // namespace grondel
