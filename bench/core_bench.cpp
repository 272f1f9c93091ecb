// The engine core under load: a frame of 2,000 active entities with an empty frame step, and the clone
// of a 20-entity template. Heap allocations are counted per frame and per clone.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace grondel {

// A component with next to no work of its own, so that what is measured is the engine's cost. The
// frame benchmark puts one on each of 2,000 entities and times whole frames; the clone benchmark
// names it in a template, by its registered name and its value field, and times the cloning alone.
// Both take the allocation count just before their loop, so the setup stays out of the figures.
class BenchIdle : public Component {
  GRONDEL_COMPONENT(BenchIdle)
 public:
  float value = 0;
  // Keeps the compiler from treating the step as empty.
  void FrameStep() override { benchmark::DoNotOptimize(value); }
};
void BenchIdle::Describe(TypeBuilder<BenchIdle>& t) { t.Field("value", &BenchIdle::value); }
GRONDEL_REGISTER_COMPONENT(BenchIdle);

static void BM_FrameOf2000Entities(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 2000; ++i) engine.CreateEntity("e")->AddComponent<BenchIdle>();
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);  // warm up: set-ups, buffers
  const long before = bench::Allocations();
  long frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOf2000Entities)->Unit(benchmark::kMicrosecond);

static void BM_CloneOf20EntityTemplate(benchmark::State& state) {
  // One root and 19 children make the 20 entities, each with a BenchIdle whose value comes from
  // the template.
  Json root = {{"name", "Root"}, {"components", Json::array({{{"BenchIdle", {{"value", 1}}}}})}};
  Json children = Json::array();
  for (int i = 0; i < 19; ++i) {
    children.push_back({{"name", "Child " + std::to_string(i)}, {"position", {i, 0}},
                        {"components", Json::array({{{"BenchIdle", {{"value", i}}}}})}});
  }
  root["children"] = children;
  const Template& t = TemplateLibrary::Add("Bench20", root, "bench");
  Engine engine;
  long clones = 0;
  const long before = bench::Allocations();
  for (auto _ : state) {
    Entity* e = Clone(t, Vec3{0, 0, 0});
    benchmark::DoNotOptimize(e);
    ++clones;
    // Destroying the clone and running a frame stay out of the measured time, and keep clones from
    // piling up between passes.
    state.PauseTiming();
    engine.Destroy(e);
    engine.Frame(1.0f / 60);
    state.ResumeTiming();
  }
  state.counters["allocs/clone"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(clones);
}
BENCHMARK(BM_CloneOf20EntityTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace grondel

BENCHMARK_MAIN();
