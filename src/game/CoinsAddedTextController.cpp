#include "game/CoinsAddedTextController.h"

#include "game/GameController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void CoinsAddedTextController::Describe(TypeBuilder<CoinsAddedTextController>& t) {
  t.Field("velocity", &CoinsAddedTextController::velocity)
      .Field("disappearTimeout", &CoinsAddedTextController::disappearTimeout);
  t.Operation("OnDisappearTimer", &CoinsAddedTextController::OnDisappearTimer);
}
GRONDEL_REGISTER_COMPONENT(CoinsAddedTextController);

/// Share of the world speed at which a pop-up trails to the left.
constexpr float WORLD_DRIFT = 0.15f;

void CoinsAddedTextController::FrameStep() {
  const float dt = Time::DeltaTime();
  Entity& e = GetEntity();
  Vec3 p = e.LocalPosition() + velocity * dt;
  if (const GameController* game = GameController::instance) p.x -= WORLD_DRIFT * game->GetWorldSpeed() * dt;
  e.SetLocalPosition(p);
}

void CoinsAddedTextController::OnDisappearTimer() {
  if (!onDisappear_) return;
  // Taken out first: the handler may start the timer again.
  std::function<void(Entity*)> handler = std::move(onDisappear_);
  onDisappear_ = nullptr;
  handler(&GetEntity());
}

}  // namespace grondel
