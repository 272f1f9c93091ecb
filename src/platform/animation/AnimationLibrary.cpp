/*
 * Turns JSON documents into animation clips and animator controllers and registers them as assets.
 * Loading runs in three passes: the clips of all documents, then the controllers of all documents,
 * then registration. Because of that order a controller may name a clip from another document of
 * the same load, as well as one registered earlier. Results wait in a Batch, and a fault found
 * while reading leaves through ctx.Fail before the last pass begins, so a rejected load registers
 * nothing. Sprites and component types must be registered beforehand, since frames and event
 * operations are looked up during reading.
 */
#include "platform/animation/AnimationLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/data/ReadContext.h"
#include "platform/render/Sprite.h"

namespace grondel {
namespace {

using Step = ReadContext::Step;

// Refuses keys outside the list, so that a misspelt optional key is reported instead of quietly
// leaving its default in force. Callers check first that j is an object.
void CheckKeys(const Json& j, std::initializer_list<const char*> keys, ReadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
    if (!known) {
      Step step(ctx, it.key());
      ctx.Fail("unknown key \"" + it.key() + "\"");
    }
  }
}

// Hands back the same reference it was given, so a caller can check an array element and bind it
// in one expression.
const Json& RequireObject(const Json& j, ReadContext& ctx, const char* what) {
  if (!j.is_object()) ctx.Fail(std::string("expected ") + what + ", got " + JsonKind(j));
  return j;
}

// The dereference at the end relies on ctx.Fail not returning. No Step is open for the key yet, so
// its absence is reported at the enclosing object.
const Json& RequireKey(const Json& j, const char* key, ReadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) ctx.Fail(std::string("missing key \"") + key + "\"");
  return *it;
}

// Refuses an empty string as well as a missing key, so names and references read here have at
// least one character. Text that may be blank goes through ReadOptionalString.
std::string ReadString(const Json& j, const char* key, ReadContext& ctx) {
  const Json& v = RequireKey(j, key, ctx);
  Step step(ctx, key);
  if (!v.is_string()) ctx.Fail(std::string("expected a string, got ") + JsonKind(v));
  if (v.get_ref<const std::string&>().empty()) ctx.Fail("expected a non-empty name");
  return v.get<std::string>();
}

// A missing key, a null and an empty string all give the same empty result, which ReadController
// takes as "no speed parameter".
std::string ReadOptionalString(const Json& j, const char* key, ReadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return {};
  Step step(ctx, key);
  if (!it->is_string()) ctx.Fail(std::string("expected a string, got ") + JsonKind(*it));
  return it->get<std::string>();
}

// Only a missing key gives the fallback; an explicit null fails as a wrong type.
double ReadNumber(const Json& j, const char* key, double fallback, ReadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  Step step(ctx, key);
  if (!it->is_number()) ctx.Fail(std::string("expected a number, got ") + JsonKind(*it));
  const double v = it->get<double>();
  // NaN would slip through range tests of the form v < 0 || v > 1, because both comparisons are
  // false for it. Stopping it here lets the callers use such tests.
  if (!std::isfinite(v)) ctx.Fail("expected a finite number");
  return v;
}

bool ReadBool(const Json& j, const char* key, bool fallback, ReadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  Step step(ctx, key);
  if (!it->is_boolean()) ctx.Fail(std::string("expected a boolean, got ") + JsonKind(*it));
  return it->get<bool>();
}

// The result points into j and copies nothing, so it is valid only while the document stays alive
// and unchanged. Null means that the key is absent; an empty array still gives a pointer.
const Json* OptionalArray(const Json& j, const char* key, ReadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return nullptr;
  Step step(ctx, key);
  if (!it->is_array()) ctx.Fail(std::string("expected an array, got ") + JsonKind(*it));
  return &*it;
}

/// What one load makes; registered only when every document has been read without fault.
struct Batch {
  // The transparent std::less<> lets FindClip search with a string_view without building a
  // std::string.
  std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> controllers;

  // Searches this load's clips first, then the registered ones. Load refuses a clip name that
  // exists in either place, so the order never has to decide between two clips. The result owns
  // nothing: the batch holds the clip until Load hands it to Assets.
  const AnimationClip* FindClip(std::string_view name) const {
    if (auto it = clips.find(name); it != clips.end()) return it->second.get();
    return Assets::Find<AnimationClip>(name);
  }
};

// A JSON null is a valid blank frame, while an unknown name fails, so a null result always means a
// blank that the data asked for.
Sprite* ReadFrameSprite(const Json& j, ReadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ctx.Fail(std::string("expected a sprite name or null, got ") + JsonKind(j));
  const std::string& name = j.get_ref<const std::string&>();
  Sprite* sprite = Assets::Find<Sprite>(name);
  if (!sprite) ctx.Fail("no sprite named \"" + name + "\"");
  return sprite;
}

/// Far beyond any clip (ten minutes at 16 frames a second), and a bound on what a clip holds.
constexpr size_t MAX_CLIP_FRAMES = 10000;

// Appends to clip.frames one entry per displayed frame. For example, ["a", {"sprite": "b", "hold":
// 3}] becomes a, b, b, b: four frames, which last a third of a second at 12 frames per second.
void ReadFrames(const Json& frames, AnimationClip& clip, ReadContext& ctx) {
  for (size_t i = 0; i < frames.size(); ++i) {
    Step step(ctx, i);
    const Json& f = frames[i];
    if (!f.is_object()) {
      clip.frames.push_back(ReadFrameSprite(f, ctx));
      if (clip.frames.size() > MAX_CLIP_FRAMES) ctx.Fail("a clip has at most 10000 frames");
      continue;
    }
    // {"sprite": name, "hold": n} shows the sprite for n frames.
    CheckKeys(f, {"sprite", "hold"}, ctx);
    Sprite* sprite = nullptr;
    {
      // The key is fetched before its Step opens, so a missing "sprite" is reported at the frame
      // and a bad value at "sprite" itself.
      const Json& s = RequireKey(f, "sprite", ctx);
      Step inner(ctx, "sprite");
      sprite = ReadFrameSprite(s, ctx);
    }
    const double hold = ReadNumber(f, "hold", 1, ctx);
    // These tests must precede the cast to size_t below, which is undefined for a negative double.
    // A fraction such as 2.5 is refused rather than cut down to 2.
    if (hold < 1 || hold > 1000 || hold != std::floor(hold)) {
      Step inner(ctx, "hold");
      ctx.Fail("expected a whole number of frames from 1 to 1000");
    }
    clip.frames.insert(clip.frames.end(), static_cast<size_t>(hold), sprite);
    // Checking after each entry stops growth early: one entry adds at most 1000 frames, so the
    // list cannot pass 11000 before the load fails.
    if (clip.frames.size() > MAX_CLIP_FRAMES) ctx.Fail("a clip has at most 10000 frames");
  }
}

/// An event name that no component type declares at all can never be called: it is a fault of the data
/// (a typo, a renamed operation), caught when the file is read rather than when the clip plays.
bool AnyComponentHasOperation(const std::string& name) {
  // Finding the name proves only that some component type declares the operation, not that the
  // entity playing the clip has such a component.
  for (const TypeInfo* type : ComponentRegistry::All()) {
    if (type->FindOperation(name)) return true;
  }
  return false;
}

constexpr double MIN_CLIP_SECONDS = 0.001;
constexpr double MAX_CLIP_SECONDS = 3600.0;

// The order of reading matters: the frame rate, frames and length must be in place before the
// events, whose frame numbers are converted with the rate and whose times are checked against
// Length().
std::shared_ptr<AnimationClip> ReadClip(const Json& j, ReadContext& ctx) {
  RequireObject(j, ctx, "a clip object");
  CheckKeys(j, {"name", "frameRate", "loop", "frames", "length", "events"}, ctx);
  auto clip = std::make_shared<AnimationClip>();
  clip->SetName(ReadString(j, "name", ctx));
  {
    const double rate = ReadNumber(j, "frameRate", clip->frameRate, ctx);
    if (rate <= 0 || rate > 1000) {
      Step step(ctx, "frameRate");
      ctx.Fail("expected a frame rate above 0 and at most 1000 frames per second");
    }
    clip->frameRate = static_cast<float>(rate);
  }
  clip->loop = ReadBool(j, "loop", false, ctx);
  if (const Json* frames = OptionalArray(j, "frames", ctx)) {
    Step step(ctx, "frames");
    ReadFrames(*frames, *clip, ctx);
  }
  clip->length = ReadNumber(j, "length", 0, ctx);
  // 0 takes the length from the frames; anything shorter than a millisecond would make the animator
  // divide by almost nothing, longer than an hour is no animation.
  if (!(clip->length == 0 || (clip->length >= MIN_CLIP_SECONDS && clip->length <= MAX_CLIP_SECONDS))) {
    Step step(ctx, "length");
    ctx.Fail("expected a length of 0 (from the frames) or from 0.001 to 3600 seconds");
  }
  // Catches a clip with neither frames nor a length, since 0 frames divided by the rate is 0
  // seconds. A length without frames is accepted; FrameAt then returns -1.
  if (clip->Length() <= 0) ctx.Fail("a clip needs frames or a length above 0");
  if (const Json* events = OptionalArray(j, "events", ctx)) {
    Step step(ctx, "events");
    for (size_t i = 0; i < events->size(); ++i) {
      Step item(ctx, i);
      const Json& e = RequireObject((*events)[i], ctx, "an event object");
      CheckKeys(e, {"time", "frame", "operation"}, ctx);
      AnimationEvent ev;
      ev.operation = ReadString(e, "operation", ctx);
      if (!AnyComponentHasOperation(ev.operation)) {
        Step inner(ctx, "operation");
        ctx.Fail("no component has an operation named \"" + ev.operation +
                 "\" (an event calls an operation that a component declares in its Describe)");
      }
      const bool hasTime = e.contains("time");
      const bool hasFrame = e.contains("frame");
      // Equal flags mean that both keys or neither were given, so one comparison refuses both
      // cases.
      if (hasTime == hasFrame) ctx.Fail("an event needs either \"time\" (seconds) or \"frame\"");
      if (hasTime) {
        ev.time = ReadNumber(e, "time", 0, ctx);
      } else {
        const double frame = ReadNumber(e, "frame", 0, ctx);
        if (frame != std::floor(frame)) {
          Step inner(ctx, "frame");
          ctx.Fail("expected a whole frame number");
        }
        // Frame 6 at 12 frames per second becomes 0.5 seconds.
        ev.time = frame / clip->frameRate;
      }
      // The end itself is allowed: 12 frames at 12 per second last 1 second, so frame 12 passes
      // and frame 13, at about 1.083 seconds, fails. The small tolerance forgives rounding in the
      // division above.
      if (ev.time < 0 || ev.time > clip->Length() + 1e-9) {
        Step inner(ctx, hasTime ? "time" : "frame");
        ctx.Fail("the event lies outside the clip (0 to " + std::to_string(clip->Length()) + " s)");
      }
      // Takes the tolerance back: a time that rounding put just past the end is moved onto it, so
      // stored times stay within 0..Length().
      ev.time = std::min(ev.time, clip->Length());
      clip->events.push_back(std::move(ev));
    }
    // The data may list events in any order, while the clip promises them sorted by time.
    clip->SortEvents();
  }
  return clip;
}

// --- controllers -------------------------------------------------------------------------------------

using Controller = AnimatorController;

// The Step opens after ReadString because that function opens its own for "type"; nesting them
// would name the key twice. No return follows the last line, which relies on ctx.Fail not
// returning.
Controller::ParameterType ReadParameterType(const Json& j, ReadContext& ctx) {
  const std::string type = ReadString(j, "type", ctx);
  Step step(ctx, "type");
  if (type == "Bool") return Controller::ParameterType::Bool;
  if (type == "Float") return Controller::ParameterType::Float;
  if (type == "Int") return Controller::ParameterType::Int;
  if (type == "Trigger") return Controller::ParameterType::Trigger;
  ctx.Fail("unknown parameter type \"" + type + "\" (one of Bool Float Int Trigger)");
}

// A parameter's position in c.parameters is what conditions and speedParameter store, so the list
// has to be complete before states are read and must keep its order afterwards.
void ReadParameters(const Json& list, Controller& c, ReadContext& ctx) {
  for (size_t i = 0; i < list.size(); ++i) {
    Step item(ctx, i);
    const Json& p = RequireObject(list[i], ctx, "a parameter object");
    CheckKeys(p, {"name", "type", "default"}, ctx);
    Controller::Parameter param;
    param.name = ReadString(p, "name", ctx);
    param.nameHash = HashAnimationName(param.name);
    param.type = ReadParameterType(p, ctx);
    if (auto it = p.find("default"); it != p.end()) {
      Step step(ctx, "default");
      // All four types share one float field: true is kept as 1 and an Int 7 as 7.0. An Int
      // default written as 2.0 is refused, because the test looks at the JSON type and not at the
      // value.
      switch (param.type) {
        case Controller::ParameterType::Bool:
        case Controller::ParameterType::Trigger:
          if (!it->is_boolean()) ctx.Fail(std::string("expected a boolean, got ") + JsonKind(*it));
          param.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
          break;
        case Controller::ParameterType::Int:
          if (!it->is_number_integer()) ctx.Fail(std::string("expected an integer, got ") + JsonKind(*it));
          param.defaultValue = static_cast<float>(it->get<int64_t>());
          break;
        case Controller::ParameterType::Float:
          if (!it->is_number()) ctx.Fail(std::string("expected a number, got ") + JsonKind(*it));
          param.defaultValue = it->get<float>();
          break;
      }
    }
    // Lookups go by hash alone, so two different names with one hash could not be told apart and
    // count as a duplicate.
    if (c.FindParameter(param.nameHash) >= 0) {
      Step step(ctx, "name");
      ctx.Fail("a parameter named \"" + param.name + "\" already exists (or one with the same hash)");
    }
    c.parameters.push_back(std::move(param));
  }
}

// The set of valid modes depends on the parameter's type, so the caller has to resolve the
// parameter before it reads the mode.
Controller::ConditionMode ReadMode(const Json& j, Controller::ParameterType type, ReadContext& ctx) {
  using Mode = Controller::ConditionMode;
  using Type = Controller::ParameterType;
  const std::string name = ReadString(j, "mode", ctx);
  Step step(ctx, "mode");
  struct Entry {
    const char* name;
    Mode mode;
  };
  static constexpr Entry MODES[] = {{"If", Mode::If},           {"IfNot", Mode::IfNot},   {"Greater", Mode::Greater},
                                    {"Less", Mode::Less},       {"Equals", Mode::Equals}, {"NotEqual", Mode::NotEqual}};
  const Entry* found = nullptr;
  for (const Entry& e : MODES) {
    if (name == e.name) found = &e;
  }
  if (!found) ctx.Fail("unknown condition mode \"" + name + "\" (one of If IfNot Greater Less Equals NotEqual)");
  const Mode m = found->mode;
  // A mode found in the table can still be wrong for the parameter: "Equals" fails for a Float and
  // "IfNot" for a Trigger.
  const bool ok = type == Type::Bool      ? (m == Mode::If || m == Mode::IfNot)
                  : type == Type::Trigger ? m == Mode::If
                  : type == Type::Float   ? (m == Mode::Greater || m == Mode::Less)
                                          : (m == Mode::Greater || m == Mode::Less || m == Mode::Equals ||
                                           m == Mode::NotEqual);
  if (!ok) {
    const char* allowed = type == Type::Bool      ? "If or IfNot"
                          : type == Type::Trigger ? "If"
                          : type == Type::Float   ? "Greater or Less"
                                                  : "Greater, Less, Equals or NotEqual";
    ctx.Fail("mode \"" + name + "\" does not apply to this parameter (use " + allowed + ")");
  }
  return m;
}

// Turns state and parameter names into indices at once, so c.parameters and stateIndex must
// already be complete.
Controller::Transition ReadTransition(const Json& j, const Controller& c, const std::map<std::string, int, std::less<>>& stateIndex,
                                      bool fromAnyState, ReadContext& ctx) {
  RequireObject(j, ctx, "a transition object");
  // Only transitions from any state may carry "canTransitionToSelf"; in a state's own list it is
  // refused as an unknown key.
  if (fromAnyState) {
    CheckKeys(j, {"to", "conditions", "exitTime", "offset", "canTransitionToSelf"}, ctx);
  } else {
    CheckKeys(j, {"to", "conditions", "exitTime", "offset"}, ctx);
  }
  Controller::Transition t;
  {
    const std::string to = ReadString(j, "to", ctx);
    auto it = stateIndex.find(to);
    if (it == stateIndex.end()) {
      Step step(ctx, "to");
      ctx.Fail("no state named \"" + to + "\"");
    }
    t.destination = it->second;
  }
  if (const Json* list = OptionalArray(j, "conditions", ctx)) {
    Step step(ctx, "conditions");
    for (size_t i = 0; i < list->size(); ++i) {
      Step item(ctx, i);
      const Json& cj = RequireObject((*list)[i], ctx, "a condition object");
      CheckKeys(cj, {"parameter", "mode", "threshold"}, ctx);
      Controller::Condition cond;
      const std::string name = ReadString(cj, "parameter", ctx);
      cond.parameter = c.FindParameter(HashAnimationName(name));
      if (cond.parameter < 0) {
        Step inner(ctx, "parameter");
        ctx.Fail("no parameter named \"" + name + "\"");
      }
      // The negative index was refused above, so the subscript is valid here.
      const auto type = c.parameters[cond.parameter].type;
      cond.mode = ReadMode(cj, type, ctx);
      const bool numeric = type == Controller::ParameterType::Float || type == Controller::ParameterType::Int;
      if (numeric && !cj.contains("threshold")) ctx.Fail("a condition on a number needs a \"threshold\"");
      if (!numeric && cj.contains("threshold")) {
        Step inner(ctx, "threshold");
        ctx.Fail("a condition on a boolean or trigger takes no threshold");
      }
      // For a Bool or Trigger the key has been refused by now, so this stores 0; for numbers the
      // key is known to exist.
      cond.threshold = static_cast<float>(ReadNumber(cj, "threshold", 0, ctx));
      if (type == Controller::ParameterType::Int && cond.threshold != std::floor(cond.threshold)) {
        Step inner(ctx, "threshold");
        ctx.Fail("expected a whole number for an Int parameter");
      }
      t.conditions.push_back(cond);
    }
  }
  // The presence of the key switches the exit time on, not its value: an exit time of 0 is valid
  // and differs from leaving the key out.
  if (j.contains("exitTime")) {
    t.hasExitTime = true;
    t.exitTime = static_cast<float>(ReadNumber(j, "exitTime", 1, ctx));
    if (t.exitTime < 0) {
      Step step(ctx, "exitTime");
      ctx.Fail("expected an exit time of 0 or more");
    }
  }
  t.offset = static_cast<float>(ReadNumber(j, "offset", 0, ctx));
  if (t.offset < 0 || t.offset > 1) {
    Step step(ctx, "offset");
    ctx.Fail("expected an offset from 0 to 1");
  }
  // For a state's own transition this always yields false, since CheckKeys has already refused the
  // key there.
  t.canTransitionToSelf = ReadBool(j, "canTransitionToSelf", false, ctx);
  // Without either, the transition would fire at every frame.
  if (t.conditions.empty() && !t.hasExitTime) ctx.Fail("a transition needs conditions or an exit time");
  return t;
}

// Sections are read by dependency, not by their order in the file: parameters, then all states,
// then transitions, which need both, and at last the default state, which is looked up among the
// finished states.
std::shared_ptr<Controller> ReadController(const Json& j, const Batch& batch, ReadContext& ctx) {
  RequireObject(j, ctx, "a controller object");
  CheckKeys(j, {"name", "parameters", "defaultState", "states", "anyStateTransitions"}, ctx);
  auto c = std::make_shared<Controller>();
  c->SetName(ReadString(j, "name", ctx));
  if (const Json* list = OptionalArray(j, "parameters", ctx)) {
    Step step(ctx, "parameters");
    ReadParameters(*list, *c, ctx);
  }

  const Json* states = OptionalArray(j, "states", ctx);
  if (!states || states->empty()) ctx.Fail("a controller needs at least one state");
  // Names first, so that transitions may lead to states further down.
  std::map<std::string, int, std::less<>> stateIndex;
  {
    Step step(ctx, "states");
    for (size_t i = 0; i < states->size(); ++i) {
      Step item(ctx, i);
      const Json& s = RequireObject((*states)[i], ctx, "a state object");
      CheckKeys(s, {"name", "clip", "speed", "speedParameter", "tag", "transitions"}, ctx);
      Controller::State state;
      state.name = ReadString(s, "name", ctx);
      state.nameHash = HashAnimationName(state.name);
      if (c->FindState(state.nameHash) >= 0) {
        Step inner(ctx, "name");
        ctx.Fail("a state named \"" + state.name + "\" already exists (or one with the same hash)");
      }
      {
        const std::string clipName = ReadString(s, "clip", ctx);
        // The state keeps a plain pointer. Load later registers clips ahead of controllers, so the
        // target is an asset by the time the controller becomes one.
        state.clip = batch.FindClip(clipName);
        if (!state.clip) {
          Step inner(ctx, "clip");
          ctx.Fail("no animation clip named \"" + clipName + "\"");
        }
      }
      state.speed = static_cast<float>(ReadNumber(s, "speed", 1, ctx));
      if (state.speed < 0) {
        Step inner(ctx, "speed");
        ctx.Fail("expected a speed of 0 or more");
      }
      const std::string speedParameter = ReadOptionalString(s, "speedParameter", ctx);
      if (!speedParameter.empty()) {
        state.speedParameter = c->FindParameter(HashAnimationName(speedParameter));
        Step inner(ctx, "speedParameter");
        // This test must stay ahead of the next one, which uses the index as a subscript.
        if (state.speedParameter < 0) ctx.Fail("no parameter named \"" + speedParameter + "\"");
        if (c->parameters[state.speedParameter].type != Controller::ParameterType::Float) {
          ctx.Fail("the speed parameter must be a Float parameter");
        }
      }
      state.tag = ReadOptionalString(s, "tag", ctx);
      state.tagHash = HashAnimationName(state.tag);
      // Taken before the push, the size is the position the state is about to get: 0 for the first
      // one.
      stateIndex[state.name] = static_cast<int>(c->states.size());
      c->states.push_back(std::move(state));
    }
    // The JSON array and c->states run in parallel, because each entry of the first loop either
    // added exactly one state or ended the load. The same i therefore fits both.
    for (size_t i = 0; i < states->size(); ++i) {
      Step item(ctx, i);
      if (const Json* list = OptionalArray((*states)[i], "transitions", ctx)) {
        Step inner(ctx, "transitions");
        for (size_t k = 0; k < list->size(); ++k) {
          Step tr(ctx, k);
          c->states[i].transitions.push_back(ReadTransition((*list)[k], *c, stateIndex, false, ctx));
        }
      }
    }
  }
  if (const Json* list = OptionalArray(j, "anyStateTransitions", ctx)) {
    Step step(ctx, "anyStateTransitions");
    for (size_t k = 0; k < list->size(); ++k) {
      Step tr(ctx, k);
      c->anyStateTransitions.push_back(ReadTransition((*list)[k], *c, stateIndex, true, ctx));
    }
  }
  {
    // The key is required even when the controller has a single state; the first state is not
    // taken by default.
    const std::string name = ReadString(j, "defaultState", ctx);
    auto it = stateIndex.find(name);
    if (it == stateIndex.end()) {
      Step step(ctx, "defaultState");
      ctx.Fail("no state named \"" + name + "\"");
    }
    c->defaultState = it->second;
  }
  return c;
}

// An absent key gives null and its pass skips the document, so a file with only clips or only
// controllers is valid.
const Json* DocumentArray(const Json& doc, const char* key, ReadContext& ctx) {
  auto it = doc.find(key);
  if (it == doc.end()) return nullptr;
  Step step(ctx, key);
  if (!it->is_array()) ctx.Fail(std::string("expected an array, got ") + JsonKind(*it));
  return &*it;
}

}  // namespace

std::string AnimationLibrary::DefaultFolder() { return DataPath("animation"); }

// Loads the .json files directly inside the folder, without descending into subfolders. A folder
// that does not exist is no fault and loads nothing.
void AnimationLibrary::LoadFolder(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path().string());
  }
  // When the folder cannot be opened, the loop above runs zero times; without this test that would
  // look like an empty folder.
  if (ec) throw DataError(folder, "", "cannot list the folder: " + ec.message());
  // Directory iteration has no defined order. Sorting fixes the order of reading, and with it
  // which of two duplicates is reported.
  std::sort(paths.begin(), paths.end());
  std::vector<Document> documents;
  // Every file is parsed before Load starts, so the whole folder forms one batch and its files may
  // refer to each other's clips.
  for (const auto& path : paths) documents.push_back({ReadJsonFile(path), path});
  Load(documents);
}

// The file forms a batch of its own, so its controllers can use only its own clips and those
// registered before.
void AnimationLibrary::LoadFile(const std::string& path) { Load(ReadJsonFile(path), path); }

void AnimationLibrary::Load(const Json& document, const std::string& file) {
  std::vector<Document> documents;
  documents.push_back({document, file});
  Load(documents);
}

void AnimationLibrary::Load(const std::vector<Document>& documents) {
  Batch batch;
  for (const Document& doc : documents) {
    ReadContext ctx(doc.file, false);
    RequireObject(doc.json, ctx, "an object of \"clips\" and \"controllers\"");
    CheckKeys(doc.json, {"clips", "controllers"}, ctx);
    if (const Json* clips = DocumentArray(doc.json, "clips", ctx)) {
      Step step(ctx, "clips");
      for (size_t i = 0; i < clips->size(); ++i) {
        Step item(ctx, i);
        auto clip = ReadClip((*clips)[i], ctx);
        // Both lookups are needed: the batch knows duplicates within this load, Assets those of
        // earlier loads. Loading a file again therefore fails while its clips are still
        // registered.
        if (batch.clips.count(clip->Name()) || Assets::Find<AnimationClip>(clip->Name())) {
          Step inner(ctx, "name");
          ctx.Fail("an animation clip named \"" + clip->Name() + "\" already exists");
        }
        // std::move is only a cast here; the pointer is emptied inside the assignment, after
        // Name() has supplied the key.
        batch.clips[clip->Name()] = std::move(clip);
      }
    }
  }
  // The first pass has checked each document's shape and keys, so this one goes straight to the
  // controllers.
  for (const Document& doc : documents) {
    ReadContext ctx(doc.file, false);
    if (const Json* controllers = DocumentArray(doc.json, "controllers", ctx)) {
      Step step(ctx, "controllers");
      for (size_t i = 0; i < controllers->size(); ++i) {
        Step item(ctx, i);
        auto controller = ReadController((*controllers)[i], batch, ctx);
        if (batch.controllers.count(controller->Name()) || Assets::Find<AnimatorController>(controller->Name())) {
          Step inner(ctx, "name");
          ctx.Fail("an animator controller named \"" + controller->Name() + "\" already exists");
        }
        batch.controllers[controller->Name()] = std::move(controller);
      }
    }
  }
  // Until here Assets has only been searched, never changed. Keep steps that can reject the data
  // above this line, or a failed load could leave some of its assets behind.
  for (auto& [name, clip] : batch.clips) Assets::Add<AnimationClip>(name, clip);
  for (auto& [name, controller] : batch.controllers) Assets::Add<AnimatorController>(name, controller);
}

}  // namespace grondel
