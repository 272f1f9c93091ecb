/*
 * Chooses the source afresh on every call, a live controller first.
 */
#include "world/WorldSpeed.h"

#include "game/GameController.h"

namespace grondel {

float WorldSpeed::Get() {
  if (const GameController* game = GameController::instance) return game->GetWorldSpeed();
  return standAlone_;
}

}  // namespace grondel
