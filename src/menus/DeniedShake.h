#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class Entity;
class Graphic;

/// The visible "no" of a control: the target shakes sideways, its swing dying away, while the graphic
/// flashes a colour and fades back to its own. Runs on unscaled time.
class DeniedShake : public Component {
  GRONDEL_COMPONENT(DeniedShake)
 public:
  /// What shakes; none: this entity.
  Ref<Entity> target;
  /// What flashes; none: nothing does.
  Ref<Graphic> flash;
  Color flashColor{0.9f, 0.2f, 0.2f, 1.0f};
  float duration = 0.45f;
  /// Largest sideways swing, in the target's local units.
  float amplitude = 8.0f;
  /// Swings back and forth during the shake.
  float cycles = 3.0f;

  /// Starts (or restarts) the shake from the rest position.
  void Play();
  bool IsPlaying() const { return playing_; }

  void FrameStep() override;
  void OnDeactivate() override;

 private:
  Entity* Target() const;
  void Apply(float t);
  void Stop();

  bool playing_ = false;
  float progress_ = 0.0f;
  Vec3 restPosition_;
  Color restColor_ = Color::White();
};

}  // namespace grondel
