#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Asset.h"

namespace grondel {

class AnimationClip;

/// A stable hash of a state, tag or parameter name (32-bit FNV-1a), the same in every run and build.
constexpr int HashAnimationName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

/// The state machine that drives an Animator: parameters, states with their clips, and the transitions
/// between them. Built from designer data (see AnimationLibrary) and shared by every animator using it.
class AnimatorController : public Asset {
 public:
  static constexpr const char* ASSET_KIND = "animator controller";

  enum class ParameterType { Bool, Float, Int, Trigger };

  struct Parameter {
    std::string name;
    int nameHash = 0;
    ParameterType type = ParameterType::Bool;
    /// The value at start-up: 0 or 1 for Bool and Trigger.
    float defaultValue = 0.0f;
  };

  enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

  struct Condition {
    int parameter = 0;  ///< index into parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
  };

  struct Transition {
    int destination = 0;  ///< index into states
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    /// Normalized time of the source state from which the transition may fire.
    float exitTime = 1.0f;
    /// Normalized time at which the destination starts.
    float offset = 0.0f;
    /// Any-state transitions only: may fire while the destination is already playing.
    bool canTransitionToSelf = false;
  };

  struct State {
    std::string name;
    int nameHash = 0;
    std::string tag;
    int tagHash = 0;
    const AnimationClip* clip = nullptr;
    float speed = 1.0f;
    /// Index of the Float parameter that multiplies the speed, or -1.
    int speedParameter = -1;
    /// Checked in order; the first whose conditions hold fires.
    std::vector<Transition> transitions;
  };

  std::vector<Parameter> parameters;
  std::vector<State> states;
  /// Checked before the current state's own transitions.
  std::vector<Transition> anyStateTransitions;
  int defaultState = 0;

  /// Number of layers; one state machine per controller for now.
  static constexpr int LAYER_COUNT = 1;

  /// -1 when none has that hash.
  int FindState(int nameHash) const;
  int FindParameter(int nameHash) const;
};

}  // namespace grondel
