#include "world/WorldTour.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/SceneManager.h"
#include "progress/EnvironmentType.h"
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
  ground->OnNewEnvironment.Subscribe(this, &WorldTour::OnNewEnvironment);
  ground->Init();
  background->Init(worldSize, *ground);
  ++environmentsSeen;
  Log::Info("tour: environment ", ground->GetEnvironmentIndex(), " from the start");
  if (asInARun) {
    ground->OnStartGame();
    background->OnStartGame();
  }
  WorldSpeed::SetStandAlone(speed);
}

void WorldTour::FrameStep() { WorldSpeed::SetStandAlone(speed); }

void WorldTour::OnDestroy() {
  if (GroundController* ground = groundController.Get()) ground->OnNewEnvironment.Unsubscribe(this);
  WorldSpeed::SetStandAlone(0.0f);
}

void WorldTour::OnNewEnvironment() {
  GroundController* ground = groundController.Get();
  BackgroundController* background = backgroundController.Get();
  if (!ground) return;
  ++environmentsSeen;
  Log::Info("tour: environment ", ground->GetEnvironmentIndex(), " at tile ", ground->GetLastRunTilesTraveled());
  if (background) background->OnNewEnvironment(ground->GetEnvironment());
}

}  // namespace grondel
