#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "world/TileType.h"

namespace grondel {

class BackgroundController;
class Entity;
class GroundController;
class SpawnController;

/// Hands the ground's news to what lives beside it in the world: each new environment to the spawner and
/// the background, each recycled tile to the spawner. Whoever runs a world (the game controller in
/// "Main", the tour scene) owns one and starts the world through it, so that every scene starts it in
/// the same order: the ground's events first, then the ground's first tiles, then the background, then
/// the spawner's first environment. The spawner and the background are optional.
class GroundWiring {
 public:
  GroundWiring() = default;
  // The ground's handlers hold this object's address.
  GroundWiring(const GroundWiring&) = delete;
  GroundWiring& operator=(const GroundWiring&) = delete;
  ~GroundWiring() { Disconnect(); }

  /// Subscribes to the ground's events, lays its first tiles (GroundController::Init), fits the
  /// background to the ground and the visible world (`worldSize`), and gives the spawner the first
  /// environment. The ground may raise its first new-environment event while it lays its first tiles,
  /// before the background is fitted: the background then takes the environment at its own Init, right
  /// after.
  void Start(GroundController& ground, SpawnController* spawner, BackgroundController* background, Vec2 worldSize);
  /// Unsubscribes from the ground, if it still lives; nothing is handed on afterwards.
  void Disconnect();

 private:
  void OnNewEnvironment();
  void OnNewTile(Entity* tile, TileType tileType);

  Ref<GroundController> ground_;
  Ref<SpawnController> spawner_;
  Ref<BackgroundController> background_;
};

}  // namespace grondel
