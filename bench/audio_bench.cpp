// Audio at start-up and per frame: rendering every sound and the three music tracks from their recipes
// (on one thread and on four), and the audio system's frame with sources playing, with heap allocations
// counted per frame.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "content/audio/ClipLibrary.h"
#include "content/audio/MusicTrack.h"
#include "content/audio/Synthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace grondel {
namespace {

void BM_RenderEveryClip(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  size_t bytes = 0, clips = 0;
  for (auto _ : state) {
    const ClipLibrary library = ClipLibrary::Load({}, threads);
    bytes = library.ByteSize();
    clips = library.Entries().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["clips"] = static_cast<double>(clips);
  state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RenderEveryClip)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderTrack(benchmark::State& state, const char* file) {
  const std::string path = DataPath(std::string("audio/music/") + file);
  MusicTrack track;
  ReadInto(ReadJsonFile(path), track, path, false);
  for (auto _ : state) {
    auto pcm = MusicSequencer::Render(track, Synthesizer::SAMPLE_RATE);
    benchmark::DoNotOptimize(pcm.data());
  }
  state.counters["seconds of music"] = track.LoopSeconds();
}
BENCHMARK_CAPTURE(BM_RenderTrack, menu, "menu.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderTrack, run, "run.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderTrack, fury, "fury.json")->Unit(benchmark::kMillisecond);

/// A busy frame: nine sources (music, loops, channels) and a few one-shots started every frame.
void BM_AudioFrame(benchmark::State& state) {
  Engine engine;
  AudioSystem& system = engine.AddSystem<AudioSystem>(std::make_unique<SilentBackend>(AudioSystem::DEFAULT_VOICES));
  std::vector<float> pcm(4410, 0.1f);
  const auto shortClip = AudioClip::FromFloat(44100, 1, pcm);
  pcm.resize(441000);
  const auto longClip = AudioClip::FromFloat(44100, 1, pcm);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 9; ++i) {
    AudioSource* s = engine.CreateEntity("source")->AddComponent<AudioSource>();
    s->clip = longClip.get();
    s->loop = i < 5;
    s->volume = 0.5f;
    s->Play();
    sources.push_back(s);
  }
  long frame = 0;
  for (int i = 0; i < 120; ++i) system.Advance(1.0 / 60.0);  // warm up
  const long before = bench::Allocations();
  for (auto _ : state) {
    sources[5 + frame % 4]->PlayOneShot(shortClip.get());
    sources[0]->SetVolume(0.5f + 0.4f * static_cast<float>(frame % 60) / 60.0f);  // a music fade
    system.Advance(1.0 / 60.0);
    ++frame;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frame);
}
BENCHMARK(BM_AudioFrame);

}  // namespace
}  // namespace grondel

BENCHMARK_MAIN();
