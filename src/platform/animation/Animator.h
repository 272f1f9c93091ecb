#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

class AnimationClip;
class Sprite;
class SpriteRenderer;

/// What an animator is playing in one layer.
struct AnimatorStateInfo {
  int nameHash = 0;
  int tagHash = 0;
  /// Passes of the clip since the state started: 0.5 is half-way through the first pass; a looping state
  /// goes on counting (2.25 is a quarter into the third pass), a one-shot state goes on past 1.
  float normalizedTime = 0.0f;
  /// Seconds of one pass at speed 1.
  float length = 0.0f;
  /// The playing speed: the state's speed × its speed parameter × the animator's speed.
  float speed = 1.0f;
  bool loop = false;

  bool IsName(std::string_view name) const { return nameHash == HashAnimationName(name); }
  bool IsTag(std::string_view tag) const { return tagHash == HashAnimationName(tag); }
};

/// Plays an animator controller on its entity: keeps the parameters, takes the transitions, advances the
/// current state's clip on the scaled frame time, shows its frames on the entity's SpriteRenderer and calls
/// the clip's events on the entity's components. It runs in the late frame step, so that parameters set in
/// frame steps and by delayed calls are seen in the same frame.
class Animator : public Component {
  GRONDEL_COMPONENT(Animator)
 public:
  const AnimatorController* controller = nullptr;
  /// Multiplies the speed of every state.
  float speed = 1.0f;
  /// When false, an entity that is switched off and on again starts over in the default state with the
  /// parameters at their defaults.
  bool keepStateOnDisable = false;

  /// The stable hash of a state, tag or parameter name.
  static constexpr int StringToHash(std::string_view name) { return HashAnimationName(name); }

  /// Switches to another controller: its default state, parameters at their defaults.
  void SetController(const AnimatorController* newController);

  // Parameters. A name or type that the controller does not have is reported once and ignored.
  void SetBool(std::string_view name, bool value) { SetValue(Find(name, Type::Bool, "SetBool"), value); }
  void SetBool(int nameHash, bool value) { SetValue(Find(nameHash, Type::Bool, "SetBool"), value); }
  void SetFloat(std::string_view name, float value) { SetValue(Find(name, Type::Float, "SetFloat"), value); }
  void SetFloat(int nameHash, float value) { SetValue(Find(nameHash, Type::Float, "SetFloat"), value); }
  void SetInteger(std::string_view name, int value) { SetValue(Find(name, Type::Int, "SetInteger"), value); }
  void SetInteger(int nameHash, int value) { SetValue(Find(nameHash, Type::Int, "SetInteger"), value); }
  /// Stays set until a transition that uses it fires, or ResetTrigger.
  void SetTrigger(std::string_view name) { SetValue(Find(name, Type::Trigger, "SetTrigger"), true); }
  void SetTrigger(int nameHash) { SetValue(Find(nameHash, Type::Trigger, "SetTrigger"), true); }
  void ResetTrigger(std::string_view name) { SetValue(Find(name, Type::Trigger, "ResetTrigger"), false); }
  void ResetTrigger(int nameHash) { SetValue(Find(nameHash, Type::Trigger, "ResetTrigger"), false); }
  /// A Bool, or whether a Trigger is set.
  bool GetBool(std::string_view name) const { return Flag(Find(name, Type::Bool, "GetBool", true)); }
  bool GetBool(int nameHash) const { return Flag(Find(nameHash, Type::Bool, "GetBool", true)); }
  float GetFloat(std::string_view name) const { return Number(Find(name, Type::Float, "GetFloat")); }
  float GetFloat(int nameHash) const { return Number(Find(nameHash, Type::Float, "GetFloat")); }
  int GetInteger(std::string_view name) const { return Integer(Find(name, Type::Int, "GetInteger")); }
  int GetInteger(int nameHash) const { return Integer(Find(nameHash, Type::Int, "GetInteger")); }
  bool IsTriggerSet(std::string_view name) const { return GetBool(name); }

  /// Plays a state now, from `normalizedTime` of its clip (0: the start, also when it is already playing).
  /// An unknown state is reported once and changes nothing. Layer 0 is the only layer.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f) {
    PlayState(StringToHash(stateName), layer, normalizedTime, stateName);
  }
  void Play(int stateNameHash, int layer = 0, float normalizedTime = 0.0f) {
    PlayState(stateNameHash, layer, normalizedTime, {});
  }
  bool HasState(int layer, int stateNameHash) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  /// Empty without a controller.
  const std::string& CurrentStateName(int layer = 0) const;
  float NormalizedTime(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).normalizedTime; }
  bool HasTag(std::string_view tag, int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).IsTag(tag); }

  /// The sprite of the frame being shown (null for an empty frame or before anything plays).
  const Sprite* CurrentSprite() const { return shownSprite_; }

  /// Advances by `deltaTime` seconds at once: transitions, then time, frames and events. The late frame
  /// step calls it with the scaled frame time.
  void Update(float deltaTime);

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnSetup() override;
  /// The controller's default state again (the controller and speed are back as made).
  void OnReuse() override;
  void LateFrameStep() override;

 private:
  struct ParameterValue {
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
  };

  /// The playing state of a layer. Time is in seconds of clip time from the state's start, not wrapped,
  /// so that a long frame can be split into the passes it covers.
  struct LayerState {
    int state = -1;
    double time = 0.0;
    /// The time before the last advance, for exit times that a frame stepped over.
    double previousTime = 0.0;
    /// The next advance includes events at its start time (the state has just started there).
    bool fresh = true;
  };

  void Bind();
  void ResetParameters();
  void EnterState(int state, double normalizedTime);
  bool TryTransitions();
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  bool ExitTimeReached(const AnimatorController::Transition& t) const;
  void Fire(const AnimatorController::Transition& t);
  void Advance(double deltaTime);
  void FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
  void CallEvent(const AnimationClip& clip, size_t eventIndex);
  void ShowFrame();
  void CheckEventOperations();
  double EffectiveSpeed() const;
  using Type = AnimatorController::ParameterType;
  /// Index of the parameter of that name or hash and type, or -1 (reported once). GetBool also reads a
  /// Trigger.
  int Find(std::string_view name, Type type, const char* what, bool readsTrigger = false) const {
    return ParameterIndex(StringToHash(name), type, what, name, readsTrigger);
  }
  int Find(int nameHash, Type type, const char* what, bool readsTrigger = false) const {
    return ParameterIndex(nameHash, type, what, {}, readsTrigger);
  }
  int ParameterIndex(int nameHash, Type type, const char* what, std::string_view name, bool readsTrigger) const;
  void SetValue(int index, bool value) {
    if (index >= 0) values_[index].flag = value;
  }
  void SetValue(int index, float value) {
    if (index >= 0) values_[index].number = value;
  }
  void SetValue(int index, int value) {
    if (index >= 0) values_[index].integer = value;
  }
  bool Flag(int index) const { return index >= 0 && values_[index].flag; }
  float Number(int index) const { return index >= 0 ? values_[index].number : 0.0f; }
  int Integer(int index) const { return index >= 0 ? values_[index].integer : 0; }
  void PlayState(int stateNameHash, int layer, float normalizedTime, std::string_view name);
  /// True the first time a fault of this kind and name comes up on this animator.
  bool ReportOnce(char kind, int nameHash) const;

  const AnimatorController* bound_ = nullptr;
  std::vector<ParameterValue> values_;
  LayerState layer_;
  /// Grows with every change of state; events stop when an event handler changes the state.
  unsigned generation_ = 0;
  bool wasDeactivated_ = false;
  const AnimationClip* shownClip_ = nullptr;
  int shownFrame_ = -1;
  Sprite* shownSprite_ = nullptr;
  Ref<SpriteRenderer> renderer_;
  /// Hashes of names already reported as unknown, so that a fault repeated every frame is reported once
  /// and costs nothing afterwards.
  mutable std::vector<std::pair<char, int>> reported_;
};

}  // namespace grondel
