#include "adversaries/ObstacleController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ClonePool.h"
#include "progress/GameState.h"
#include "world/SpawnController.h"
#include "world/WorldSpeed.h"

namespace grondel {
void ObstacleController::Describe(TypeBuilder<ObstacleController>& t) {
  t.RunState(&ObstacleController::run_);
  t.Field("destructor", &ObstacleController::destructor)
      .Field("destructible", &ObstacleController::destructible)
      .Field("randomizeRotation", &ObstacleController::randomizeRotation)
      .Field("coins", &ObstacleController::coins);
}
GRONDEL_REGISTER_COMPONENT(ObstacleController);

void ObstacleController::OnCreate() {
  rb = GetComponent<Rigidbody>();
  if (SpawnController* spawner = SpawnController::instance) destructor.parent = spawner->obstaclesParts;
  if (randomizeRotation) GetEntity().SetRotation(Random::Value() * 360.0f);
}

void ObstacleController::OnReuse() {
  if (SpawnController* spawner = SpawnController::instance) destructor.parent = spawner->obstaclesParts;
  if (randomizeRotation) GetEntity().SetRotation(Random::Value() * 360.0f);
}

void ObstacleController::PhysicsStep() {
  if (!rb || run_.destroyed) return;
  rb->SetVelocity({-WorldSpeed::Get(), rb->Velocity().y});
}

void ObstacleController::OnCollisionEnter(const Collision& /*collision*/) {
  // The next physics step gives back the horizontal part.
  if (rb && !run_.destroyed) rb->SetVelocity({0.0f, 0.0f});
}

bool ObstacleController::DynamicDestruct(Vec2 initiatorPosition, float destructionForce) {
  return Destruct(initiatorPosition, false, destructionForce);
}

bool ObstacleController::StaticDestruct(Vec2 initiatorPosition, float destructionForce) {
  return Destruct(initiatorPosition, true, destructionForce);
}

bool ObstacleController::Destruct(Vec2 initiatorPosition, bool staticDestruction, float destructionForce) {
  if (run_.destroyed || IsDestroyRequested()) return false;
  run_.destroyed = true;
  // Out of every contact and query from now on, so later hits of this step or frame do not find it.
  DisableCollidersInHierarchy(GetEntity());
  if (GameState* state = GameState::instance) SaveData::Count(state->saveData.destroyedObstacles);
  destructor.Destruct(GetEntity(), initiatorPosition, staticDestruction, destructionForce);
  ReleaseClone(GetEntity());
  return true;
}

}  // namespace grondel
