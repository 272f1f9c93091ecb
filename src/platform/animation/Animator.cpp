#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel {
namespace {

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

/// Slack for comparing accumulated clip times with event and exit times: a frame time summed sixty times
/// lands a hair away from the boundary it means.
constexpr double TIME_EPSILON = 1e-6;
/// At most this many passes of a looping clip are played out in one advance; older ones are skipped.
constexpr long MAX_PASSES_PER_ADVANCE = 256;

const char* TypeName(Type t) {
  switch (t) {
    case Type::Bool: return "Bool";
    case Type::Float: return "Float";
    case Type::Int: return "Int";
    case Type::Trigger: return "Trigger";
  }
  return "";
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}
GRONDEL_REGISTER_COMPONENT(Animator);

// --- binding -----------------------------------------------------------------------------------------

void Animator::OnCreate() { Bind(); }

void Animator::OnReuse() {
  // The controller and speed are back as made; the playing state starts over in the default state.
  Bind();
  wasDeactivated_ = false;
}

void Animator::OnActivate() {
  // An activation with no deactivation before it keeps the state already bound.
  if (wasDeactivated_ && !keepStateOnDisable) Bind();
  wasDeactivated_ = false;
}

void Animator::OnDeactivate() { wasDeactivated_ = true; }

void Animator::OnSetup() { CheckEventOperations(); }

void Animator::SetController(const AnimatorController* newController) {
  controller = newController;
  Bind();
}

void Animator::Bind() {
  // Events still firing for the old state stop, also when the new controller has no state to enter.
  ++generation_;
  // Update and PlayState compare this with the public field to notice a direct assignment to it.
  bound_ = controller;
  values_.assign(bound_ ? bound_->parameters.size() : 0, ParameterValue{});
  ResetParameters();
  layer_ = LayerState{};
  // Forgetting the shown frame makes ShowFrame write the sprite again even if the new state starts
  // on the same clip and frame.
  shownClip_ = nullptr;
  shownFrame_ = -1;
  if (bound_ && !bound_->states.empty()) EnterState(bound_->defaultState, 0.0);
}

// Stores each default in all three forms, as the parameter's type decides later which one is read:
// 2.5 gives number 2.5, integer 2 and flag true.
void Animator::ResetParameters() {
  if (!bound_) return;
  for (size_t i = 0; i < values_.size(); ++i) {
    const auto& p = bound_->parameters[i];
    values_[i].number = p.defaultValue;
    values_[i].integer = static_cast<int>(p.defaultValue);
    values_[i].flag = p.defaultValue != 0.0f;
  }
}

/// Reports, once per animator and name, an event of the controller's clips that no component of the
/// entity can take.
void Animator::CheckEventOperations() {
  if (!bound_) return;
  for (const auto& state : bound_->states) {
    for (size_t i = 0; i < state.clip->events.size(); ++i) {
      const std::string& op = state.clip->events[i].operation;
      bool found = false;
      for (const auto& c : GetEntity().Components()) found = found || c->GetType().FindOperation(op) != nullptr;
      // CallEvent uses the same key, so an operation reported here is not reported again when its
      // event fires.
      if (!found && ReportOnce('e', HashAnimationName(op))) {
        Log::ErrorOnce("animation event " + state.clip->Name() + "." + op, "animation clip \"", state.clip->Name(),
                       "\" calls \"", op, "\", but no component of entity \"", GetEntity().Name(),
                       "\" has an operation of that name");
      }
    }
  }
}

// True only for the first call with this pair. The kind keeps equal hashes of different things
// apart: 'c' for a missing controller, 'p' parameters, 's' states, 'e' event operations. Bind
// leaves the list as it is.
bool Animator::ReportOnce(char kind, int nameHash) const {
  const std::pair<char, int> key{kind, nameHash};
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return false;
  reported_.push_back(key);
  return true;
}

// --- parameters --------------------------------------------------------------------------------------

int Animator::ParameterIndex(int nameHash, Type type, const char* what, std::string_view name,
                             bool readsTrigger) const {
  if (!bound_) {
    if (ReportOnce('c', 0)) {
      Log::ErrorOnce("animator without controller " + GetEntity().Name(), "the animator of entity \"",
                     GetEntity().Name(), "\" has no controller, so it has no parameters (", what, ")");
    }
    return -1;
  }
  const int index = bound_->FindParameter(nameHash);
  // With readsTrigger a Trigger is accepted in place of the requested type; otherwise the types
  // must match exactly.
  const bool typeOk = index >= 0 && (bound_->parameters[index].type == type ||
                                      (readsTrigger && bound_->parameters[index].type == Type::Trigger));
  if (typeOk) return index;
  if (ReportOnce('p', nameHash)) {
    if (index < 0) {
      const std::string shown = name.empty() ? "of hash " + std::to_string(nameHash) : "\"" + std::string(name) + "\"";
      Log::ErrorOnce("animator parameter " + bound_->Name() + " " + shown, "animator controller \"", bound_->Name(),
                     "\" has no ", TypeName(type), " parameter ", shown, " (", what, " on entity \"", GetEntity().Name(),
                     "\")");
    } else {
      const auto& p = bound_->parameters[index];
      Log::ErrorOnce("animator parameter " + bound_->Name() + "." + p.name, "parameter \"", p.name,
                     "\" of animator controller \"", bound_->Name(), "\" is a ", TypeName(p.type), ", not a ",
                     TypeName(type), " (", what, " on entity \"", GetEntity().Name(), "\")");
    }
  }
  return -1;
}

// --- states ------------------------------------------------------------------------------------------

bool Animator::HasState(int layer, int stateNameHash) const {
  return bound_ && layer == 0 && bound_->FindState(stateNameHash) >= 0;
}

void Animator::PlayState(int stateNameHash, int layer, float normalizedTime, std::string_view name) {
  // Rebinding first makes the lookup use the newly assigned controller, and keeps the next Update
  // from binding again and losing the state entered here.
  if (controller != bound_) Bind();
  if (!bound_) return;
  const int state = bound_->FindState(stateNameHash);
  // The current state plays on when the request cannot be met.
  if (state < 0 || layer != 0) {
    if (ReportOnce('s', stateNameHash)) {
      const std::string shown = name.empty() ? "of hash " + std::to_string(stateNameHash) : "\"" + std::string(name) + "\"";
      Log::ErrorOnce("animator state " + bound_->Name() + " " + shown, "animator controller \"", bound_->Name(),
                     "\" has no state ", shown, " in layer ", layer, " (Play on entity \"", GetEntity().Name(), "\")");
    }
    return;
  }
  // -infinity and NaN mean "from the start", as does any time below 0.
  EnterState(state, std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0);
}

// normalizedTime counts passes of the clip: 1.5 with a length of 2.0 gives a time of 3.0. Setting
// previousTime to the same value keeps the jump from counting as a step over an exit point, and
// fresh lets the next Advance include events exactly at the entry time.
void Animator::EnterState(int state, double normalizedTime) {
  const auto& s = bound_->states[state];
  layer_.state = state;
  layer_.time = normalizedTime * s.clip->Length();
  layer_.previousTime = layer_.time;
  layer_.fresh = true;
  ++generation_;
  ShowFrame();
}

const std::string& Animator::CurrentStateName(int layer) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string NONE;
  if (!bound_ || layer != 0 || layer_.state < 0) return NONE;
  return bound_->states[layer_.state].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!bound_ || layer != 0 || layer_.state < 0) return info;
  const auto& s = bound_->states[layer_.state];
  const double length = s.clip->Length();
  info.nameHash = s.nameHash;
  info.tagHash = s.tagHash;
  info.length = static_cast<float>(length);
  // The whole part counts finished passes of a looping clip; a clip without length reads as
  // finished.
  info.normalizedTime = length > 0.0 ? static_cast<float>(layer_.time / length) : 1.0f;
  info.speed = static_cast<float>(EffectiveSpeed());
  info.loop = s.clip->loop;
  return info;
}

// Multiplies the speeds of state and animator and, if the state names one, a parameter: 2, 0.5 and
// 3 give 3. Callers must have made sure that a state is current.
double Animator::EffectiveSpeed() const {
  const auto& s = bound_->states[layer_.state];
  double v = static_cast<double>(s.speed) * speed;
  if (s.speedParameter >= 0) v *= values_[s.speedParameter].number;
  // Clips play forwards only; a negative product holds the state still.
  return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

// --- transitions -------------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  // An empty list holds, which leaves the decision to the exit time alone.
  for (const auto& c : t.conditions) {
    const ParameterValue& v = values_[c.parameter];
    const Type type = bound_->parameters[c.parameter].type;
    bool holds = false;
    switch (c.mode) {
      case Mode::If: holds = v.flag; break;
      case Mode::IfNot: holds = !v.flag; break;
      // An Int is compared with the unrounded threshold, so 3 is greater than 2.5; Equals and
      // NotEqual cut the threshold to a whole number first.
      case Mode::Greater: holds = type == Type::Int ? v.integer > c.threshold : v.number > c.threshold; break;
      case Mode::Less: holds = type == Type::Int ? v.integer < c.threshold : v.number < c.threshold; break;
      case Mode::Equals: holds = v.integer == static_cast<int>(c.threshold); break;
      case Mode::NotEqual: holds = v.integer != static_cast<int>(c.threshold); break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorController::Transition& t) const {
  if (!t.hasExitTime) return true;
  const auto& s = bound_->states[layer_.state];
  const double length = s.clip->Length();
  const double now = layer_.time / length;
  const double exit = t.exitTime;
  // Here the time since the start of the state counts, not the place within a pass: an exit time
  // of 2.5 on a looping clip waits for the middle of the third pass.
  if (!s.clip->loop || exit >= 1.0) return now + TIME_EPSILON >= exit;
  // A looping state may leave in each pass once it is past the exit point of that pass, including when the
  // last frame stepped over the point into the next pass.
  const double before = layer_.previousTime / length;
  // Example with length 1 and exit 0.9: a step from 0.85 to 1.05 leaves a fraction of 0.05, too
  // early in the new pass, but the floors go from -1 to 0, so the exit point was crossed.
  const double fraction = now - std::floor(now);
  return fraction + TIME_EPSILON >= exit ||
         std::floor(now - exit + TIME_EPSILON) > std::floor(before - exit + TIME_EPSILON);
}

// Triggers are used up only when the transition is really taken; one that still waits for its exit
// time finds them set in a later frame.
void Animator::Fire(const AnimatorController::Transition& t) {
  for (const auto& c : t.conditions) {
    if (bound_->parameters[c.parameter].type == Type::Trigger) values_[c.parameter].flag = false;
  }
  EnterState(t.destination, t.offset);
}

// The first transition that holds wins, in list order, with those from any state ahead of the
// current state's own.
bool Animator::TryTransitions() {
  for (const auto& t : bound_->anyStateTransitions) {
    // Without this check a condition that stays true would restart the state every frame.
    if (t.destination == layer_.state && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t) && ExitTimeReached(t)) {
      Fire(t);
      return true;
    }
  }
  for (const auto& t : bound_->states[layer_.state].transitions) {
    if (ConditionsHold(t) && ExitTimeReached(t)) {
      Fire(t);
      return true;
    }
  }
  return false;
}

// --- playing -----------------------------------------------------------------------------------------

void Animator::LateFrameStep() { Update(Time::DeltaTime()); }

void Animator::Update(float deltaTime) {
  if (controller != bound_) Bind();
  if (!bound_ || layer_.state < 0) return;
  // One transition a frame: the state it leads to plays from this frame on.
  TryTransitions();
  // A negative step counts as zero, yet a state just entered still fires the events at its entry
  // time.
  Advance(std::max(0.0f, deltaTime));
}

void Animator::Advance(double deltaTime) {
  const auto& s = bound_->states[layer_.state];
  const double from = layer_.time;
  const double to = from + deltaTime * EffectiveSpeed();
  const bool includeFrom = layer_.fresh;
  // Standing still fires nothing, except on the first advance after entry, which runs even at
  // speed 0.
  if (to == from && !includeFrom) return;
  // All state is stored before the events fire, so a handler that plays another state is not
  // overwritten afterwards.
  layer_.previousTime = from;
  layer_.time = to;
  layer_.fresh = false;
  ShowFrame();
  FireEvents(*s.clip, from, to, includeFrom);
}

void Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
  if (clip.events.empty()) return;
  // Taken before any handler runs, so entering the same state again also counts as an
  // interruption.
  const unsigned generation = generation_;
  const double length = clip.Length();
  // The window leaves out its start and includes its end, so neighbouring frames do not fire an
  // event twice: one at 0.5 fires in the step 0.4 to 0.5, not in 0.5 to 0.6. A fresh state
  // includes the start too.
  const auto inWindow = [&](double t) {
    return (includeFrom ? t >= from - TIME_EPSILON : t > from + TIME_EPSILON) && t <= to + TIME_EPSILON;
  };
  // Stops as soon as an event handler plays another state, or switches the animator off.
  const auto interrupted = [&] { return generation_ != generation || !IsActiveAndEnabled(); };

  if (!clip.loop) {
    for (size_t i = 0; i < clip.events.size(); ++i) {
      if (!inWindow(clip.events[i].time)) continue;
      CallEvent(clip, i);
      if (interrupted()) return;
    }
    return;
  }
  // Each pass of the clip that the window touches fires its events, in order.
  long firstPass = static_cast<long>(std::floor((from - TIME_EPSILON) / length));
  // Example with length 1: a step from 0.9 to 2.1 visits passes 0 to 2, and an event at 0.5 fires
  // once, at 1.5.
  const long lastPass = static_cast<long>(std::floor((to + TIME_EPSILON) / length));
  firstPass = std::max(firstPass, lastPass - MAX_PASSES_PER_ADVANCE);
  // A start at time 0 gives pass -1 because of the slack; beginning at 0 keeps an event at the
  // clip's end from firing at its start.
  for (long pass = std::max(0L, firstPass); pass <= lastPass; ++pass) {
    const double start = static_cast<double>(pass) * length;
    for (size_t i = 0; i < clip.events.size(); ++i) {
      if (!inWindow(start + clip.events[i].time)) continue;
      CallEvent(clip, i);
      if (interrupted()) return;
    }
  }
}

// Calls the operation on each component that has it, not just the first. Interruption is checked
// between events, so a handler that plays another state does not keep the remaining components
// from this one.
void Animator::CallEvent(const AnimationClip& clip, size_t eventIndex) {
  const std::string& op = clip.events[eventIndex].operation;
  bool called = false;
  // By index: a handler may add components to the entity.
  for (size_t i = 0; i < GetEntity().Components().size(); ++i) {
    Component& c = *GetEntity().Components()[i];
    // A component may still be listed after its destruction was requested, perhaps by an earlier
    // handler of this event.
    if (c.IsDestroyRequested()) continue;
    if (const OperationInfo* info = c.GetType().FindOperation(op)) {
      info->call(c);
      called = true;
    }
  }
  if (!called && ReportOnce('e', HashAnimationName(op))) {
    Log::ErrorOnce("animation event " + clip.Name() + "." + op, "animation clip \"", clip.Name(), "\" calls \"", op,
                   "\", but no component of entity \"", GetEntity().Name(), "\" has an operation of that name");
  }
}

void Animator::ShowFrame() {
  const auto& s = bound_->states[layer_.state];
  const AnimationClip& clip = *s.clip;
  const double length = clip.Length();
  double local = layer_.time;
  if (clip.loop) {
    // Wraps the running time into one pass: 1.3 with length 0.5 gives 0.3.
    local = std::fmod(local, length);
    // A time a hair short of a pass boundary shows the next pass's first frame.
    if (length - local <= TIME_EPSILON) local = 0.0;
  } else {
    // A clip that does not loop holds at its end while layer_.time runs on.
    local = std::min(local, length);
  }
  const int frame = clip.FrameAt(local);
  // The sprite is written only when the frame changes, so a sprite set from elsewhere stays until
  // then.
  if (&clip == shownClip_ && frame == shownFrame_) return;
  shownClip_ = &clip;
  shownFrame_ = frame;
  if (frame < 0) return;  // a clip of events only leaves the sprite alone
  shownSprite_ = clip.frames[frame];
  SpriteRenderer* r = renderer_.Get();
  // Looked up on first need and again whenever the stored handle gives null; without a renderer
  // the frame is still kept in shownSprite_.
  if (!r) {
    r = GetEntity().GetComponent<SpriteRenderer>();
    renderer_ = r;
  }
  if (r) r->sprite = shownSprite_;
}

}  // namespace grondel
