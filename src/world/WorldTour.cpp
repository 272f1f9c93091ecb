#include "world/WorldTour.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "world/BackgroundController.h"
#include "world/GroundController.h"
#include "world/WorldSpeed.h"

namespace grondel {

void WorldTour::Describe(TypeBuilder<WorldTour>& t) {
  t.Field("groundController", &WorldTour::groundController)
      .Field("backgroundController", &WorldTour::backgroundController)
      .Field("worldSize", &WorldTour::worldSize)
      .Field("speed", &WorldTour::speed)
      .Field("asInARun", &WorldTour::asInARun);
}
GRONDEL_REGISTER_COMPONENT(WorldTour);

void WorldTour::OnSetup() {
  GroundController* ground = groundController.Get();
  BackgroundController* background = backgroundController.Get();
  if (!ground || !background) {
    Log::Error("WorldTour: the ground and the background are required");
    return;
  }
  // Counted before the wiring hands the environment on, as it is raised while the ground lays its first
  // tiles too.
  ground->OnNewEnvironment.Subscribe(this, &WorldTour::OnNewEnvironment);
  groundWiring_.Start(*ground, nullptr, background, worldSize);
  ++environmentsSeen;
  Log::Info("tour: environment ", ground->GetEnvironmentIndex(), " from the start");
  if (asInARun) {
    ground->OnStartGame();
    background->OnStartGame();
  }
  WorldSpeed::Reset();
  WorldSpeed::Set(speed);
}

void WorldTour::FrameStep() { WorldSpeed::Set(speed); }

void WorldTour::OnDestroy() {
  if (GroundController* ground = groundController.Get()) ground->OnNewEnvironment.Unsubscribe(this);
  groundWiring_.Disconnect();
  WorldSpeed::Reset();
}

void WorldTour::OnNewEnvironment() {
  const GroundController* ground = groundController.Get();
  if (!ground) return;
  ++environmentsSeen;
  Log::Info("tour: environment ", ground->GetEnvironmentIndex(), " at tile ", ground->GetLastRunTilesTraveled());
}

}  // namespace grondel
