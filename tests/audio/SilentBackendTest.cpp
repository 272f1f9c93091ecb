// Without a device the sources keep the states and clocks they would have with one.

#include <gtest/gtest.h>

#include <functional>

#include "audio/AudioTestKit.h"
#include "platform/core/Entity.h"
#include "platform/data/Asset.h"
#include "platform/data/DataError.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

struct Checkpoint {
  const char* what;
  std::function<void(AudioSource&)> act;
  double listen;  // seconds that pass afterwards
};

/// Plays a script on a source and records (is playing, seconds into the clip) after each step.
std::vector<std::pair<bool, double>> RunScript(AudioRig& rig, const AudioClip& clip, const std::vector<Checkpoint>& script) {
  AudioSource& source = rig.NewSource();
  source.clip = const_cast<AudioClip*>(&clip);
  std::vector<std::pair<bool, double>> seen;
  for (const Checkpoint& c : script) {
    c.act(source);
    rig.Listen(c.listen);
    seen.emplace_back(source.IsPlaying(), source.Time());
  }
  return seen;
}

TEST(SilentBackend, KeepsTheSameStatesAndClocksAsTheDevice) {
  const auto clip = Tone(440.0f, 0.5f);
  const std::vector<Checkpoint> script = {
      {"play", [](AudioSource& s) { s.Play(); }, 0.2},
      {"pause", [](AudioSource& s) { s.Pause(); }, 0.3},
      {"resume", [](AudioSource& s) { s.Resume(); }, 0.1},
      {"runs out", [](AudioSource&) {}, 0.3},
      {"play looped at pitch 2", [](AudioSource& s) { s.loop = true; s.pitch = 2.0f; s.Play(); }, 0.6},
      {"stop", [](AudioSource& s) { s.Stop(); }, 0.1},
      {"one-shot", [&](AudioSource& s) { s.PlayOneShot(clip.get()); }, 0.1},
  };
  AudioRig device(true);
  if (!device.CanListen()) GTEST_SKIP() << "OpenAL has no loopback device here";
  AudioRig silent(false);
  ASSERT_TRUE(silent.System().IsSilent());
  const auto heard = RunScript(device, *clip, script);
  const auto kept = RunScript(silent, *clip, script);
  for (size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(kept[i].first, heard[i].first) << "playing after: " << script[i].what;
    EXPECT_NEAR(kept[i].second, heard[i].second, 0.01) << "clock after: " << script[i].what;
  }
  // The looped pass at pitch 2 went round: 0.6 s × 2 = 1.2 s into a 0.5 s clip is 0.2 s in.
  EXPECT_NEAR(kept[4].second, 0.2, 0.01);
  EXPECT_TRUE(kept[6].first);
}

TEST(SilentBackend, AnEngineWithoutAnInstalledDeviceStillPlaysSilently) {
  Engine engine;  // no audio system installed: the first source gets a silent one
  const auto clip = Tone(440.0f, 0.5f);
  AudioSource* source = engine.CreateEntity("s")->AddComponent<AudioSource>();
  source->clip = clip.get();
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_NE(engine.GetSystem<AudioSystem>(), nullptr);
  EXPECT_TRUE(engine.GetSystem<AudioSystem>()->IsSilent());
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60.0f);  // the frame's end advances the clock
  EXPECT_FALSE(source->IsPlaying());
}

TEST(SilentBackend, MuteGivesSilenceWithTheSameVoices) {
  const auto backend = AudioSystem::OpenBackend(true, 12);
  EXPECT_TRUE(backend->IsSilent());
  EXPECT_EQ(backend->VoiceCount(), 12);
}

}  // namespace
}  // namespace grondel::testing

namespace grondel::testing {
namespace {

// Scenes name clips as assets; music sources set up this way run silent until faded in, and survive the
// scene change when their entity is kept.
TEST(AudioSourceData, ScenesSetUpSourcesByClipName) {
  TempDataRoot data;
  const auto tone = Tone(440.0f, 0.5f);
  Assets::Add<AudioClip>("TestTune", tone);
  data.Write("scenes/Music.json", R"({"entities": [
      {"name": "Music", "keepAcrossSceneLoads": true,
       "components": [{"AudioSource": {"clip": "TestTune", "loop": true, "playOnAwake": true, "volume": 0}}]}]})");
  data.Write("scenes/Next.json", R"({"entities": []})");
  data.Write("scenes/Broken.json", R"({"entities": [{"name": "X", "components": [{"AudioSource": {"clip": "NoSuchTune"}}]}]})");

  AudioRig rig(false);
  rig.GetEngine().Scenes().LoadNow("Music");
  Entity* music = rig.GetEngine().Find("Music");
  ASSERT_NE(music, nullptr);
  AudioSource* source = music->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, tone.get());
  EXPECT_EQ(source->volume, 0.0f);
  for (int i = 0; i < 3; ++i) rig.GetEngine().Frame(1.0f / 60.0f);
  EXPECT_TRUE(source->IsPlaying()) << "playing from its creation on, silently";

  rig.GetEngine().Scenes().LoadNow("Next");
  rig.GetEngine().Frame(1.0f / 60.0f);
  EXPECT_TRUE(source->IsPlaying()) << "kept across the scene load, it plays on";

  try {
    rig.GetEngine().Scenes().LoadNow("Broken");
    ADD_FAILURE() << "a clip that does not exist was accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("no audio clip named \"NoSuchTune\""), std::string::npos) << e.what();
  }
  Assets::Clear();
}

}  // namespace
}  // namespace grondel::testing

namespace grondel::testing {
namespace {

// With every voice busy, a new sound takes the oldest one-shot's voice, then the oldest main sound that
// does not loop; looping sounds keep theirs, and a sound with no voice left is dropped, not crashed on.
TEST(VoicePool, ANewSoundTakesTheOldestOneShotThenTheOldestUnloopedSound) {
  Engine engine;
  AudioSystem& system = engine.AddSystem<AudioSystem>(std::make_unique<SilentBackend>(3));
  const auto clip = Tone(440.0f, 2.0f);
  const auto make = [&](const char* name, bool loop) {
    AudioSource* s = engine.CreateEntity(name)->AddComponent<AudioSource>();
    s->clip = clip.get();
    s->loop = loop;
    return s;
  };
  AudioSource* music = make("music", true);
  AudioSource* voice = make("voice", false);
  AudioSource* misc = make("misc", false);
  music->Play();
  voice->Play();
  misc->PlayOneShot(clip.get());  // all three voices busy
  system.Advance(0.1);

  misc->PlayOneShot(clip.get());
  EXPECT_EQ(system.VoicesOf(*misc), 1) << "the older one-shot gave way to the new one";
  EXPECT_TRUE(voice->IsPlaying());

  AudioSource* ui = make("ui", false);
  ui->PlayOneShot(clip.get());
  EXPECT_TRUE(ui->IsPlaying());
  EXPECT_FALSE(misc->IsPlaying()) << "then the next one-shot's";
  ui->PlayOneShot(clip.get());
  EXPECT_EQ(system.VoicesOf(*ui), 1) << "one-shots give way before main sounds";
  EXPECT_TRUE(voice->IsPlaying());

  ui->Stop();
  AudioSource* fx = make("fx", false);
  AudioSource* hero = make("hero", false);
  fx->Play();
  hero->Play();  // only main sounds now: the oldest that does not loop gives way
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_TRUE(fx->IsPlaying() && hero->IsPlaying());
  EXPECT_TRUE(music->IsPlaying()) << "the music keeps its voice throughout";
  EXPECT_EQ(system.BusyVoices(), 3);

  AudioSource* loops[2] = {make("a", true), make("b", true)};
  for (AudioSource* s : loops) s->Play();  // now three loops hold the voices
  misc->PlayOneShot(clip.get());
  EXPECT_FALSE(misc->IsPlaying()) << "no voice left: dropped";
  EXPECT_TRUE(music->IsPlaying() && loops[0]->IsPlaying() && loops[1]->IsPlaying());
}

}  // namespace
}  // namespace grondel::testing
