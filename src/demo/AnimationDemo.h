#pragma once

// The animation demo: a hopping creature driven by an animator controller, whose landing (an animation
// event) kicks up a burst of dust and changes the colour of a lamp, beside a fire of particles bent by a
// wind zone. Its sprites are drawn here in code at start-up ("demo/..." sprites).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class Animator;
class ParticleSystem;
class SpriteRenderer;

/// Makes the creature hop at a steady pace through its animator's "Hop" trigger; its hop clip calls
/// OnLand when it touches the ground again.
class DemoHopper : public Component {
  GRONDEL_COMPONENT(DemoHopper)
 public:
  /// Seconds before the first hop, and between two hops.
  float firstHop = 0.5f;
  float hopInterval = 1.0f;
  /// The dust kicked up at each landing.
  Ref<ParticleSystem> dust;
  int dustCount = 30;
  /// Takes the next of these colours at each landing.
  Ref<SpriteRenderer> lamp;
  std::vector<Color> lampColors;

  void OnSetup() override;
  /// Scheduled: asks the animator for a hop and schedules the next one.
  void Hop();
  /// Animation event of the hop clip.
  void OnLand();
  int Landings() const { return landings_; }

 private:
  int landings_ = 0;
};

/// Registers the demo's sprites. Called at start-up by the program; tests call it themselves.
void MakeAnimationDemoSprites();

}  // namespace grondel
