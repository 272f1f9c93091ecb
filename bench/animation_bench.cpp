// Animation and particles under load: 100 animators playing state machines with events and transitions,
// beside 4 particle systems of 1,000 live particles each (with size, colour, velocity and force over
// lifetime and a wind zone). Measured once without drawing (the simulation alone) and once drawn by the
// headless renderer. Heap allocations are counted per frame once warm.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/Smoke.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/Asset.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonFile.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/WindZone.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace grondel {

/// Takes the clips' events and now and then flips the parameters its state machine reads.
class BenchDancer : public Component {
  GRONDEL_COMPONENT(BenchDancer)
 public:
  int period = 30;

  void OnStep() { ++steps; }
  void OnSpin() { ++spins; }
  void FrameStep() override {
    // A flip comes on each period-th frame, so period must not be 0. With period 20, Ground goes
    // false at frame 20, true at 40 and false at 60, and 60, being a multiple of 3 * 20, also
    // fires the Spin trigger.
    if (++frame_ % period != 0) return;
    Animator* a = GetComponent<Animator>();
    grounded_ = !grounded_;
    a->SetBool(GROUND, grounded_);
    a->SetFloat(PACE, grounded_ ? 1.5f : 0.75f);
    if (frame_ % (period * 3) == 0) a->SetTrigger(SPIN);
  }

  long steps = 0;
  long spins = 0;

 private:
  // Hashed at compile time, so a flip costs no string work. The spelling, case included, has to
  // match the parameters of the controller in MakeAssets.
  static constexpr int GROUND = Animator::StringToHash("Ground");
  static constexpr int PACE = Animator::StringToHash("pace");
  static constexpr int SPIN = Animator::StringToHash("Spin");
  long frame_ = 0;
  // Starts equal to the controller's default for Ground, so the first flip is a real change and
  // sends Run to Jump.
  bool grounded_ = true;
};
void BenchDancer::Describe(TypeBuilder<BenchDancer>& t) {
  t.Field("period", &BenchDancer::period);
  // The clip events in MakeAssets name their operations by these strings; the two spellings have
  // to agree for steps and spins to count.
  t.Operation("OnStep", &BenchDancer::OnStep).Operation("OnSpin", &BenchDancer::OnSpin);
}
GRONDEL_REGISTER_COMPONENT(BenchDancer);

namespace {

constexpr int ANIMATORS = 100;
constexpr int SYSTEMS = 4;
constexpr int PARTICLES = 1000;

// Borrowed pointers to components that live in the engine. Populate refills the list and each
// benchmark empties it once its engine is gone, so EventsSoFar may be called only while that
// engine lives.
std::vector<BenchDancer*> dancers;

long EventsSoFar() {
  long n = 0;
  for (const BenchDancer* d : dancers) n += d->steps + d->spins;
  return n;
}

void MakeAssets() {
  Assets::Clear();
  auto sheet = Texture::Create(64, 8, Color32{200, 180, 120, 255});
  for (int i = 0; i < 8; ++i) {
    // Cuts the 64 x 8 sheet into eight sprites of 8 x 8; number 3 starts at x = 24. The clips
    // below refer to them by these names, so they are registered first.
    Assets::Add<Sprite>("bench/" + std::to_string(i), Sprite::Create(*sheet, Rect{i * 8.0f, 0, 8, 8}));
  }
  // Run and Jump swap on Ground, while Spin can start from any state and goes back to Run when its
  // clip is over. At pace 1.5 Run shows 36 frames a second, so its six frames last a sixth of a
  // second and give two OnStep events each time round.
  AnimationLibrary::Load(ParseJson(R"({
    "clips": [
      {"name": "Run", "frameRate": 24, "loop": true,
       "frames": ["bench/0", "bench/1", "bench/2", "bench/3", "bench/4", "bench/5"],
       "events": [{"frame": 1, "operation": "OnStep"}, {"frame": 4, "operation": "OnStep"}]},
      {"name": "Jump", "frameRate": 12, "loop": true, "frames": ["bench/6", "bench/7"]},
      {"name": "Spin", "frameRate": 30, "frames": ["bench/0", "bench/2", "bench/4", "bench/6"],
       "events": [{"frame": 3, "operation": "OnSpin"}]}
    ],
    "controllers": [{
      "name": "Dancer",
      "parameters": [{"name": "Ground", "type": "Bool", "default": true}, {"name": "pace", "type": "Float", "default": 1},
                     {"name": "Spin", "type": "Trigger"}],
      "defaultState": "Run",
      "states": [
        {"name": "Run", "clip": "Run", "speedParameter": "pace", "tag": "Run",
         "transitions": [{"to": "Jump", "conditions": [{"parameter": "Ground", "mode": "IfNot"}]}]},
        {"name": "Jump", "clip": "Jump", "tag": "Jump",
         "transitions": [{"to": "Run", "conditions": [{"parameter": "Ground", "mode": "If"}]}]},
        {"name": "Spin", "clip": "Spin", "tag": "Attack", "transitions": [{"to": "Run", "exitTime": 1}]}
      ],
      "anyStateTransitions": [{"to": "Spin", "conditions": [{"parameter": "Spin", "mode": "If"}]}]
    }]
  })", "bench.json"), "bench.json");
}

/// The scene: a camera, the dancers in a grid, the particle systems and a wind zone.
std::vector<ParticleSystem*> Populate(Engine& engine) {
  std::vector<ParticleSystem*> systems;
  Entity* cam = engine.CreateEntity("Camera");
  cam->SetLocalPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 90.0f;
  // Looked up by the name given in the JSON, so MakeAssets has to run before this.
  const AnimatorController* controller = Assets::Find<AnimatorController>("Dancer");
  dancers.clear();
  dancers.reserve(ANIMATORS);
  for (int i = 0; i < ANIMATORS; ++i) {
    Entity* e = engine.CreateEntity("Dancer");
    e->SetLocalPosition({-150.0f + (i % 20) * 15.0f, -60.0f + (i / 20) * 15.0f, 0});
    e->AddComponent<SpriteRenderer>();
    BenchDancer* d = e->AddComponent<BenchDancer>();
    // Periods run from 20 to 36 and repeat after 17 dancers. The slowest sets its Spin trigger
    // every 108 frames, within the 180 of the warm-up.
    d->period = 20 + i % 17;  // out of step with each other
    dancers.push_back(d);
    e->AddComponent<Animator>()->SetController(controller);
  }
  for (int i = 0; i < SYSTEMS; ++i) {
    Entity* e = engine.CreateEntity("Particles");
    e->SetLocalPosition({-90.0f + i * 60.0f, 20, 0});
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->main.maxParticles = PARTICLES;
    ps->main.startLifetime = ParticleRange(1.5f, 2.5f);
    ps->main.startSpeed = ParticleRange(5.0f, 15.0f);
    ps->main.startSize = ParticleRange(1.0f, 3.0f);
    // Odd systems simulate in world space and are given a sprite below; even ones stay local and
    // keep the renderer's default.
    ps->main.simulationSpace = i % 2 ? ParticleSystem::SimulationSpace::World : ParticleSystem::SimulationSpace::Local;
    // Lives average 2 s, so 2000 a second would need about 4000 places against the 1000 there are.
    ps->emission.rateOverTime = 2000.0f;  // more than the buffer holds: it stays full
    ps->shape.radius = 10.0f;
    ps->sizeOverLifetime = {true, 1.0f, 0.2f, 1.0f};
    ps->colorOverLifetime.enabled = true;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = ParticleRange(0.0f, 10.0f);
    ps->velocityOverLifetime.y = 5.0f;
    ps->forceOverLifetime.enabled = true;
    ps->forceOverLifetime.space = ParticleSystem::SimulationSpace::World;
    ps->forceOverLifetime.x = 1.0f;
    ps->forceOverLifetime.xMultiplier = -30.0f;
    if (i % 2) ps->renderer.sprite = Assets::Find<Sprite>("bench/3");
    ps->Play();
    systems.push_back(ps);
  }
  Entity* wind = engine.CreateEntity("Wind");
  auto* zone = wind->AddComponent<WindZone>();
  zone->radius = 200.0f;
  zone->windMain = 4.0f;
  return systems;
}

void Measure(benchmark::State& state, Engine& engine, const std::vector<ParticleSystem*>& systems) {
  for (int i = 0, n = bench::WarmUp(180); i < n; ++i) engine.Frame(1.0f / 60);  // warm up: the buffers fill, every state has played
  int live = 0;
  for (const ParticleSystem* ps : systems) live += ps->ParticleCount();
  const long eventsBefore = EventsSoFar();
  const long before = bench::Allocations();
  long frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
  state.counters["events/frame"] = static_cast<double>(EventsSoFar() - eventsBefore) / static_cast<double>(frames);
  state.counters["particles"] = live;
}

}  // namespace

static void BM_AnimatorsAndParticles_Simulated(benchmark::State& state) {
  MakeAssets();
  {
    // The block ends the engine, and with it the entities that use the sprites and the controller,
    // before the assets are cleared.
    Engine engine;
    Measure(state, engine, Populate(engine));
  }
  dancers.clear();
  Assets::Clear();
}
BENCHMARK(BM_AnimatorsAndParticles_Simulated)->Unit(benchmark::kMicrosecond);

static void BM_AnimatorsAndParticles_Drawn(benchmark::State& state) {
  // The last argument, 0, keeps a value already set in the environment. The call has to come
  // before the device opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  MakeAssets();
  RenderDeviceConfig config;
  config.headless = true;
  std::string error;
  std::unique_ptr<RenderDevice> device = RenderDevice::Open(config, error);
  if (!device) {
    state.SkipWithError(("no headless device: " + error).c_str());
    return;
  }
  {
    Engine engine;
    // The render system gets a bare pointer and the unique_ptr here keeps ownership, so the
    // engine's block closes before the device is reset.
    engine.System<RenderSystem>().SetDevice(device.get());
    Measure(state, engine, Populate(engine));
    // Read inside the block because it needs the engine; it is the count of the last frame, not an
    // average.
    state.counters["drawCalls"] = engine.System<RenderSystem>().LastFrame().drawCalls;
  }
  dancers.clear();
  device.reset();
  Assets::Clear();
}
BENCHMARK(BM_AnimatorsAndParticles_Drawn)->Unit(benchmark::kMicrosecond);

}  // namespace grondel

BENCHMARK_MAIN();
