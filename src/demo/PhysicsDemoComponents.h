#pragma once

// Small components for the physics demo scene: a row of tiles that scrolls left and wraps around, a body
// dropped again and again, and a trigger volume that counts what passes through it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel {

/// Moves its entity left at a constant speed by setting its transform; past `leftLimit` it jumps right by
/// `wrapDistance`, the way recycled ground tiles do.
class DemoScroller : public Component {
  GRONDEL_COMPONENT(DemoScroller)
 public:
  float speed = 30.0f;
  float leftLimit = -110.0f;
  float wrapDistance = 216.0f;

  void FrameStep() override;
};

/// Puts its entity back at `start`, at rest, every `interval` seconds, and tells where it landed.
class DemoDropper : public Component {
  GRONDEL_COMPONENT(DemoDropper)
 public:
  Vec2 start;
  float interval = 3.0f;

  void OnSetup() override;
  void Drop();
  void OnCollisionEnter(const Collision& collision) override;
  int Landings() const { return landings_; }

 private:
  int landings_ = 0;
  bool falling_ = false;
};

/// Counts the colliders that enter and leave its entity's trigger.
class DemoTriggerCounter : public Component {
  GRONDEL_COMPONENT(DemoTriggerCounter)
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  int Enters() const { return enters_; }
  int Exits() const { return exits_; }
  int Inside() const { return enters_ - exits_; }

 private:
  int enters_ = 0;
  int exits_ = 0;
};

}  // namespace grondel
