#pragma once

#include <string>
#include <vector>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Asset.h"
#include "platform/render/Sprite.h"

namespace grondel::testing {

/// Registers plain sprites "f0" .. "f{count-1}" for clips to refer to.
void AddFrameSprites(int count);

/// Records the animation events that reach its entity, with the frame and the normalized time of each.
class EventRecorder : public Component {
  GRONDEL_COMPONENT(EventRecorder)
 public:
  struct Call {
    std::string name;
    long frame;
    float normalizedTime;
  };
  std::vector<Call> calls;
  /// When set, event "B" plays this state (an event handler that changes the state).
  std::string playOnB;

  void A() { Record("A"); }
  void B();
  void C() { Record("C"); }
  std::vector<std::string> Names() const;

 private:
  void Record(const char* name);
};

/// A component that the animated entities of the tests do not carry: its operation exists in the
/// program, just not on them.
class Bystander : public Component {
  GRONDEL_COMPONENT(Bystander)
 public:
  void OnElsewhere() {}
};

/// An engine, a fresh asset table and an entity with an Animator and an EventRecorder.
class AnimatorFixture {
 public:
  AnimatorFixture();
  ~AnimatorFixture();

  /// Loads animation JSON text (clips and controllers) as file "test.json".
  static void LoadAnimations(const std::string& jsonText);
  /// Puts an animator with that controller on a new entity.
  Animator& MakeAnimator(const std::string& controllerName);
  /// Runs `frames` engine frames of `dt` seconds.
  void Frames(int frames, float dt = 1.0f / 60.0f);

  Engine engine;
  Entity* entity = nullptr;
  Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;
};

}  // namespace grondel::testing
