#pragma once

#include <array>

#include "adversaries/BonusType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel {

class Rigidbody;
class Template;

/// A floating pickup (coins or fury) that bobs above the ground while the world carries it left, and that
/// flies off and vanishes once the hero has collected it. Its entity carries the tag "Bonus", a kinematic
/// body moved to its target at each physics step and an enabled trigger through which the hero's body
/// sensor finds it.
class BonusController : public Component {
  GRONDEL_COMPONENT(BonusController)
 public:
  void ListPooledTemplates(std::vector<PooledTemplate>& out) const override;
  static constexpr const char* TAG = "Bonus";

  enum class State { Floating = 0, Disappearing = 1 };
  friend constexpr auto EnumNames(State*) {
    return std::array{EnumName<State>{"Floating", State::Floating}, EnumName<State>{"Disappearing", State::Disappearing}};
  }

  BonusType type = BonusType::Coins;
  /// Coins or fury charge, before the hero's multipliers.
  int value = 1;
  /// Velocity relative to the ground after collection, world units per second.
  Vec2 disappearVelocity;
  /// Seconds from collection to removal.
  float disappearTimeout = 0.5f;
  /// Height of the bobbing, world units, above the height the bonus was created at.
  float bounceHeight = 8.0f;
  /// Bobbing cycles per second.
  float bounceFrequency = 0.5f;
  /// Optional sparkle cloned where the bonus is collected (it ends itself, as an FxController does).
  const Template* collectFxPrefab = nullptr;

  /// Whether the hero may still take it.
  bool IsCollectable() const { return run_.state == State::Floating && !IsDestroyRequested(); }
  /// The bonus stops being collectable (its colliders are disabled), shows its collect effect, flies off and
  /// vanishes after disappearTimeout. True only for the call that collected it: two of the hero's sensors may touch it in
  /// the same step, and the second must find nothing to take.
  bool Collect();
  void OnDisappearTimer();

  State GetState() const { return run_.state; }
  float BaseY() const { return run_.baseY; }

  void OnCreate() override;
  void OnSetup() override;
  void PhysicsStep() override;

 private:
  Rigidbody* rb = nullptr;
  struct RunState {
    State state = State::Floating;
    float baseY = 0.0f;
    float bounceProgress = 0.5f;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
