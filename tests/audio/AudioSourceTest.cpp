// Audio sources heard through a loopback device: what they play is measured in the mix itself.

#include <gtest/gtest.h>

#include "audio/AudioTestKit.h"
#include "platform/core/Entity.h"

namespace grondel::testing {
namespace {

// Gives each test its own engine and loopback device, plus a 0.3 s tone. Sources are handed raw
// clip pointers, so the shared pointer here or in the test must stay alive for as long as the clip
// is meant to sound.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so the tests can measure the mix without
    // asking again whether there is one.
    if (!rig.CanListen()) GTEST_SKIP() << "OpenAL has no loopback device here";
  }
  AudioRig rig;
  std::shared_ptr<AudioClip> a440 = Tone(440.0f, 0.3f);
};

TEST_F(AudioSourceTest, PlayStopPauseResume_ChangeWhatIsMixed) {
  AudioSource& source = rig.NewSource();
  source.clip = a440.get();
  EXPECT_LT(Rms(rig.Listen(0.05)), 1e-4) << "nothing plays before Play";

  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(Rms(rig.Listen(0.1)), 0.1);

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  // About 0.1 s of the 0.3 s clip has played. If the position ran on during the 0.2 s pause it
  // would reach the clip's end, so the check below would catch it. After Resume, another 0.1 s
  // still fits within the clip.
  const double heldAt = source.Time();
  EXPECT_LT(Rms(rig.Listen(0.2)), 1e-4) << "a paused source is silent";
  EXPECT_NEAR(source.Time(), heldAt, 1e-3) << "and holds its place";

  source.Resume();
  EXPECT_GT(Rms(rig.Listen(0.1)), 0.1) << "resumed, it sounds again";
  EXPECT_NEAR(source.Time(), heldAt + 0.1, 0.02) << "from where it was";

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(Rms(rig.Listen(0.1)), 1e-4);
}

TEST_F(AudioSourceTest, APlayedClipEndsAtItsLength_ALoopedOneGoesOn) {
  AudioSource& once = rig.NewSource("once");
  once.clip = a440.get();
  once.Play();
  // 0.35 s is a little more than the clip's 0.3 s, so the end is passed without relying on the
  // exact moment.
  rig.Listen(0.35);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_LT(Rms(rig.Listen(0.1)), 1e-4);

  AudioSource& looped = rig.NewSource("looped");
  looped.clip = a440.get();
  looped.loop = true;
  looped.Play();
  rig.Listen(1.0);  // more than three times the clip
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_GT(Rms(rig.Listen(0.1)), 0.1);

  // About 1.1 s have played, which is three full passes and 0.2 s of the fourth. Clearing the loop
  // lets that pass finish, and 0.35 s is enough to outlast a pass from wherever it stands.
  looped.SetLoop(false);  // the current pass is the last
  rig.Listen(0.35);
  EXPECT_FALSE(looped.IsPlaying());
}

TEST_F(AudioSourceTest, PitchScalesTheMeasuredFrequency) {
  // At pitch 2 the 2 s tone lasts only 1 s, still well beyond the 0.32 s listened to, so the
  // measurement never runs into the clip's end.
  const auto tone = Tone(440.0f, 2.0f);
  for (const float pitch : {0.5f, 1.0f, 2.0f}) {
    AudioSource& source = rig.NewSource();
    source.clip = tone.get();
    source.pitch = pitch;
    source.Play();
    rig.Listen(0.02);  // past the resampler's start
    const double measured = ZeroCrossingFrequency(rig.Listen(0.3), RATE);
    EXPECT_NEAR(measured, 440.0 * pitch, 440.0 * pitch * 0.01) << "pitch " << pitch;
    // Each pitch uses a new source on the same rig, so the old one must be silent before the next
    // frequency is measured.
    source.Stop();
  }
}

TEST_F(AudioSourceTest, VolumeScalesTheLevel) {
  const auto tone = Tone(440.0f, 2.0f);
  AudioSource& source = rig.NewSource();
  source.clip = tone.get();
  source.loop = true;
  source.Play();
  // Later levels are compared as ratios to this one, which takes the tone's own amplitude and the
  // device's mixing gain out of the test.
  const double full = Rms(rig.Listen(0.2));
  ASSERT_GT(full, 0.1);
  for (const float volume : {0.5f, 0.25f, 0.0f}) {
    source.SetVolume(volume);
    rig.Listen(0.05);  // the device smooths gain changes over a few milliseconds
    EXPECT_NEAR(Rms(rig.Listen(0.2)) / full, volume, 0.01) << "volume " << volume;
  }
  source.volume = 0.5f;  // a field written directly takes effect at the end of the frame...
  rig.Listen(0.05);
  rig.Listen(0.05);       // ...and the device then smooths it in like any change
  EXPECT_NEAR(Rms(rig.Listen(0.2)) / full, 0.5, 0.01);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainSound) {
  const auto e660 = Tone(660.0f, 0.5f);
  const auto c880 = Tone(880.0f, 0.5f);
  AudioSource& source = rig.NewSource();
  source.clip = a440.get();
  source.PlayOneShot(e660.get());
  rig.Listen(0.05);
  source.PlayOneShot(c880.get());
  source.Play();  // the main sound does not cut the one-shots
  // Timing matters here: the 660 Hz shot is 0.05 s in and the 0.3 s main clip has just started, so
  // all three sounds last through the whole 0.2 s that is measured.
  const std::vector<float> mix = rig.Listen(0.2);
  for (const double f : {440.0, 660.0, 880.0}) {
    EXPECT_GT(ToneAmplitude(mix, f, RATE), 0.2) << f << " Hz is heard";
  }
  // One voice for the main sound and one for each of the two one-shots.
  EXPECT_EQ(rig.System().VoicesOf(source), 3);

  source.Stop();  // Stop silences the one-shots too
  EXPECT_LT(Rms(rig.Listen(0.05)), 1e-4);
}

TEST_F(AudioSourceTest, ALongSessionHoldsOnlyItsVoicesAndOneBufferPerClip) {
  const auto shortClip = Tone(500.0f, 0.05f);
  const auto music = Tone(220.0f, 1.0f);
  AudioSource& musicSource = rig.NewSource("music");
  musicSource.clip = music.get();
  musicSource.loop = true;
  musicSource.Play();
  AudioSource& fx = rig.NewSource("fx");
  const int voices = rig.System().Backend().VoiceCount();
  // 600 frames of 1/60 s make 10 s of sound and 3000 one-shot requests. The busy count is checked
  // in each frame, so even a brief overrun of the pool is caught.
  for (int frame = 0; frame < 600; ++frame) {
    for (int i = 0; i < 5; ++i) fx.PlayOneShot(shortClip.get());  // far more than there are voices
    rig.Listen(1.0 / 60.0);
    ASSERT_LE(rig.System().BusyVoices(), voices);
  }
  EXPECT_TRUE(musicSource.IsPlaying()) << "a looping sound is never taken for a one-shot";
  // One buffer for the short clip, however often it was played, and one for the music.
  EXPECT_EQ(rig.System().Backend().BufferCount(), 2);
  // Four times the length of the short clip, so the last one-shots have ended and only the music
  // still holds a voice.
  rig.Listen(0.2);
  EXPECT_EQ(rig.System().BusyVoices(), 1) << "finished one-shots give their voices back";

  {
    // The inner scope owns the only shared pointer to this 1 s clip, so leaving it frees the clip
    // long before its sound would end. Its buffer and its voice must both go with it.
    const auto gone = Tone(300.0f, 1.0f);
    fx.PlayOneShot(gone.get());
    EXPECT_EQ(rig.System().Backend().BufferCount(), 3);
  }  // the clip is freed while it plays
  EXPECT_EQ(rig.System().Backend().BufferCount(), 2);
  EXPECT_EQ(rig.System().VoicesOf(fx), 0);
}

TEST_F(AudioSourceTest, KeptEntitiesPlayOnAcrossSceneLoads_OthersFallSilent) {
  AudioSource& kept = rig.NewSource("kept");
  kept.GetEntity().KeepAcrossSceneLoads();
  kept.clip = a440.get();
  kept.loop = true;
  kept.Play();
  const auto low = Tone(220.0f, 1.0f);
  AudioSource& scene = rig.NewSource("scene");
  scene.clip = low.get();
  scene.loop = true;
  scene.Play();

  // Only the kept source is queried after this call. The other one is judged by its 220 Hz missing
  // from the mix, which needs no access to its component.
  rig.GetEngine().DestroySceneEntities();
  const std::vector<float> mix = rig.Listen(0.2);
  EXPECT_GT(ToneAmplitude(mix, 440.0, RATE), 0.2);
  EXPECT_LT(ToneAmplitude(mix, 220.0, RATE), 0.01);
  EXPECT_TRUE(kept.IsPlaying());
}

TEST_F(AudioSourceTest, DeactivationSilences_PlayOnAwakeStartsOnActivation) {
  Entity* entity = rig.GetEngine().CreateEntity("music");
  // The entity is inactive before the source is added, so playOnAwake can be set without anything
  // starting yet.
  entity->SetActive(false);
  AudioSource& source = *entity->AddComponent<AudioSource>();
  source.clip = a440.get();
  source.loop = true;
  source.playOnAwake = true;
  EXPECT_LT(Rms(rig.Listen(0.05)), 1e-4);

  // Play is not called in this test: activation alone has to start the sound.
  entity->SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(Rms(rig.Listen(0.1)), 0.1);

  entity->SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(Rms(rig.Listen(0.05)), 1e-4);
}

TEST_F(AudioSourceTest, AClipStillComingStartsItsSourcesWhenItArrives_UnlessTheyStoppedOrPaused) {
  auto coming = AudioClip::Coming(RATE, 1);
  coming->SetName("coming");
  AudioSource& music = rig.NewSource("music");
  music.clip = coming.get();
  music.loop = true;
  music.Play();
  AudioSource& stopped = rig.NewSource("stopped");
  stopped.clip = coming.get();
  stopped.Play();
  stopped.Stop();
  AudioSource& paused = rig.NewSource("paused");
  paused.clip = coming.get();
  paused.loop = true;
  paused.Play();
  paused.Pause();
  AudioSource& shot = rig.NewSource("one-shot");
  shot.PlayOneShot(coming.get());
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(rig.System().IsWaiting(music));
  EXPECT_LT(Rms(rig.Listen(0.1)), 1e-4) << "nothing sounds before the clip arrives";

  ASSERT_TRUE(coming->Arrive(std::vector<int16_t>(a440->Samples().begin(), a440->Samples().end())));
  EXPECT_FALSE(coming->Arrive({})) << "an arrived clip keeps its samples";
  rig.Listen(0.01);  // the end of the frame it arrives in
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(rig.System().IsWaiting(music));
  EXPECT_FALSE(stopped.IsPlaying()) << "a source stopped meanwhile stays stopped";
  EXPECT_FALSE(shot.IsPlaying()) << "a one-shot of a clip not yet there is dropped, not played late";
  EXPECT_TRUE(paused.IsPaused());
  EXPECT_FALSE(paused.IsPlaying()) << "a paused source starts held";
  EXPECT_GT(ToneAmplitude(rig.Listen(0.1), 440.0, RATE), 0.1) << "the arrived clip is heard";
  EXPECT_EQ(rig.System().BusyVoices(), 2) << "the music and the held source: nothing else started";
  paused.Resume();
  EXPECT_TRUE(paused.IsPlaying());
  rig.Listen(0.1);
  EXPECT_NEAR(paused.Time(), 0.1, 0.02) << "the held one goes on from its start on Resume";
}

TEST(AudioClipComing, ASourceGoneOrAClipGoneBeforeTheArrivalLeavesNothingBehind) {
  AudioRig rig(false);  // states and clocks are enough here
  auto coming = AudioClip::Coming(RATE, 1);
  Entity* entity = rig.GetEngine().CreateEntity("music");
  AudioSource& source = *entity->AddComponent<AudioSource>();
  source.clip = coming.get();
  source.Play();
  rig.GetEngine().Destroy(entity);
  rig.GetEngine().Frame(1.0f / 60.0f);  // gone at the end of the frame
  auto dropped = AudioClip::Coming(RATE, 1);
  AudioSource& other = rig.NewSource("other");
  other.clip = dropped.get();
  other.Play();
  ASSERT_TRUE(rig.System().IsWaiting(other));
  other.clip = nullptr;
  dropped.reset();  // the clip goes away before it arrives
  EXPECT_FALSE(rig.System().IsWaiting(other));
  coming->Arrive(std::vector<int16_t>(4410, 1000));
  rig.Listen(0.05);
  EXPECT_EQ(rig.System().BusyVoices(), 0);
}

}  // namespace
}  // namespace grondel::testing
