#pragma once

#include "adversaries/EnemyLinks.h"
#include "hero/GrondelLinks.h"

namespace grondel {

class GameController;

/// The game controller's answers to what the folders below the game ask it and tell it: the hero's
/// GrondelLinks::Game and the enemies' EnemyLinks::Game. Owned by the controller, which attaches it for
/// its life.
class GameLinks final : public GrondelLinks::Game, public EnemyLinks::Game {
 public:
  explicit GameLinks(GameController& game) : game_(game) {}
  GameLinks(const GameLinks&) = delete;
  GameLinks& operator=(const GameLinks&) = delete;
  ~GameLinks() { Detach(); }

  /// Becomes the game that the hero and the enemies reach.
  void Attach();
  /// Stops being it, unless another game has taken its place since.
  void Detach();

  // The hero's questions and news.
  float RunSpeedMultiplier() const override;
  bool IsPaused() const override;
  bool IsOnRunControl(Vec2 screen) const override;
  const EnvironmentType* CurrentEnvironment() const override;
  void StartRun() override;
  void OnJump() override;
  void OnAttack() override;
  void OnEnemyDestroyed(EnemyController& enemy) override;
  void OnObstacleDestroyed(const ObstacleController& obstacle) override;
  void OnCoinsCollected(int coins) override;
  void OnSurvivedDeadlyCollision() override;
  void OnGameOver(bool finalEnemyKilled) override;
  void OnFury(bool enabled) override;

  // The enemies' question.
  bool IsGameOver() const override;

 private:
  GameController& game_;
};

}  // namespace grondel
