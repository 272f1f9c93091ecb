#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "world/GroundWiring.h"

namespace grondel {

class BackgroundController;
class GroundController;

/// Drives the world of the main scene without a run: it starts the ground and the background through
/// the same GroundWiring as the game controller, and sets the world's pace to `speed`, so that a
/// headless run with screenshots passes through every environment, its pits, its landmark and its
/// colour changes. Only for scenes without a game controller: with one, the controller sets the pace.
class WorldTour : public Component {
  GRONDEL_COMPONENT(WorldTour)
 public:
  Ref<GroundController> groundController;
  Ref<BackgroundController> backgroundController;
  /// The visible world, as the game controller gives it to the background.
  Vec2 worldSize{192.0f, 108.0f};
  /// World units per second.
  float speed = 300.0f;
  /// Spawns the background objects of a run as well (the two object layers).
  bool asInARun = true;

  void OnSetup() override;
  void FrameStep() override;
  void OnDestroy() override;

  /// Environments entered so far (the first one counts).
  int EnvironmentsSeen() const { return environmentsSeen; }

 private:
  void OnNewEnvironment();
  GroundWiring groundWiring_;
  int environmentsSeen = 0;
};

}  // namespace grondel
