#include "world/WorldSpeed.h"

#include "game/GameController.h"

namespace grondel {

float WorldSpeed::Get() { return GameController::instance ? GameController::instance->GetWorldSpeed() : standAlone_; }

}  // namespace grondel
