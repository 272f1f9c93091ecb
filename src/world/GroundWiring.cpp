#include "world/GroundWiring.h"

#include "platform/core/Entity.h"
#include "progress/EnvironmentType.h"
#include "world/BackgroundController.h"
#include "world/GroundController.h"
#include "world/SpawnController.h"

namespace grondel {

void GroundWiring::Start(GroundController& ground, SpawnController* spawner, BackgroundController* background,
                         Vec2 worldSize) {
  Disconnect();
  ground_ = Ref<GroundController>(&ground);
  spawner_ = Ref<SpawnController>(spawner);
  background_ = Ref<BackgroundController>(background);
  ground.OnNewEnvironment.Subscribe(this, &GroundWiring::OnNewEnvironment);
  ground.OnNewTile.Subscribe(this, &GroundWiring::OnNewTile);
  ground.Init();
  if (background) background->Init(worldSize, ground);
  if (spawner && !ground.GetEnvironments().empty()) spawner->OnNewEnvironment(ground.GetEnvironment());
}

void GroundWiring::Disconnect() {
  if (GroundController* ground = ground_.Get()) {
    ground->OnNewEnvironment.Unsubscribe(this);
    ground->OnNewTile.Unsubscribe(this);
  }
  ground_.Reset();
}

void GroundWiring::OnNewEnvironment() {
  GroundController* ground = ground_.Get();
  if (!ground) return;
  const EnvironmentType& environment = ground->GetEnvironment();
  if (SpawnController* spawner = spawner_.Get()) spawner->OnNewEnvironment(environment);
  if (BackgroundController* background = background_.Get()) background->OnNewEnvironment(environment);
}

void GroundWiring::OnNewTile(Entity* tile, TileType tileType) {
  SpawnController* spawner = spawner_.Get();
  if (spawner && tile) spawner->OnNewTile(*tile, tileType);
}

}  // namespace grondel
