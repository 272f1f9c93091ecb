#include <gtest/gtest.h>

#include <vector>

#include "audio/AudioController.h"
#include "audio/AudioTestKit.h"
#include "platform/core/Time.h"

namespace grondel {
namespace {

using testing::AudioRig;
using testing::Tone;
using testing::ToneAmplitude;
using MusicState = AudioController::MusicChannelState;

constexpr float DT = 1.0f / 60.0f;
// Each track is a tone of its own, so that the mix tells how loud each one is.
constexpr float MENU_HZ = 220.0f, RUN_HZ = 330.0f, FURY_HZ = 495.0f;

/// An audio controller on a loopback device: three looping tone tracks and the effect channels.
class AudioControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine& engine = rig.GetEngine();
    Entity* root = engine.CreateEntity("Audio");
    controller = root->AddComponent<AudioController>();
    const float fadeIns[3] = {1.0f, 2.0f, 0.5f};
    const float fadeOuts[3] = {1.0f, 1.0f, 0.8f};
    for (int i = 0; i < 3; ++i) {
      AudioSource* source = engine.CreateEntity("Track", root)->AddComponent<AudioSource>();
      source->clip = tracks[i].get();
      source->loop = true;
      source->playOnAwake = true;
      source->volume = 0.0f;
      source->Play();  // what playOnAwake does for a source made from designer data
      AudioController::MusicChannel channel;
      channel.audioSource = source;
      channel.fadeInDuration = fadeIns[i];
      channel.otherFadeOutDuration = fadeOuts[i];
      controller->musicChannels.push_back(channel);
    }
    auto channel = [&](const char* name) { return engine.CreateEntity(name, root)->AddComponent<AudioSource>(); };
    controller->grondelVoiceChannel = channel("voice");
    controller->grondelFxChannel = channel("fx");
    controller->grondelMiscChannel = channel("hero misc");
    controller->grondelLoop1Channel = channel("loop 1");
    controller->grondelLoop2Channel = channel("loop 2");
    controller->miscChannel = channel("world");
    controller->uiChannel = channel("ui");
  }

  /// One frame of the engine and its share of the mix.
  std::vector<float> Frame() {
    rig.GetEngine().Frame(DT);
    return rig.Listen(DT);
  }
  std::vector<float> Frames(float seconds) {
    std::vector<float> mix;
    for (int i = 0; i < static_cast<int>(seconds / DT + 0.5f); ++i) {
      const auto part = Frame();
      mix.insert(mix.end(), part.begin(), part.end());
    }
    return mix;
  }
  float Volume(int track) const { return controller->musicChannels[track].audioSource->volume; }
  MusicState StateOf(int track) const { return controller->musicChannels[track].state; }

  AudioRig rig;
  std::shared_ptr<AudioClip> tracks[3] = {Tone(MENU_HZ, 2.0f), Tone(RUN_HZ, 2.0f), Tone(FURY_HZ, 2.0f)};
  std::shared_ptr<AudioClip> shortCry = Tone(880.0f, 1.0f), chatter = Tone(660.0f, 0.4f);
  AudioController* controller = nullptr;
};

TEST_F(AudioControllerTest, CrossFadesInTwoPhasesOnUnscaledTimeAndTheMixFollows) {
  Time::SetTimeScale(0.0f);  // a pause: music fades go on
  Frame();                   // set-up: the menu track fades in
  EXPECT_EQ(StateOf(0), MusicState::FadingIn);
  Frames(1.0f);
  EXPECT_EQ(StateOf(0), MusicState::Playing);
  EXPECT_FLOAT_EQ(Volume(0), 1.0f);
  EXPECT_EQ(Volume(1), 0.0f) << "a track never faded in stays silent";

  // The run track fades in over 2 s; the menu track starts fading at 0.7 × 2 = 1.4 s.
  controller->RunMusic();
  Frames(0.1f);
  EXPECT_GT(Volume(1), 0.05f);
  EXPECT_LT(Volume(1), 0.5f) << "eased: slow at first";
  Frames(1.2f);
  EXPECT_EQ(StateOf(0), MusicState::Playing);
  EXPECT_GT(Volume(1), 0.9f) << "most of the way long before the end";
  const std::vector<float> both = Frames(0.05f);
  EXPECT_EQ(StateOf(0), MusicState::Playing);
  Frames(0.1f);
  EXPECT_EQ(StateOf(0), MusicState::FadingOut);
  EXPECT_LT(Volume(0), 1.0f);

  Frames(1.0f);
  EXPECT_EQ(StateOf(0), MusicState::Off);
  EXPECT_EQ(Volume(0), 0.0f);
  Frames(0.6f);
  EXPECT_EQ(StateOf(1), MusicState::Playing);
  EXPECT_FLOAT_EQ(Volume(1), 1.0f);

  if (rig.CanListen()) {
    // While both play, both tones are in the mix; at the end only the run's. (A lone tone of 0.5
    // comes out of the stereo mix at about 0.3.)
    EXPECT_GT(ToneAmplitude(both, MENU_HZ, testing::RATE), 0.25);
    EXPECT_GT(ToneAmplitude(both, RUN_HZ, testing::RATE), 0.2);
    const std::vector<float> after = Frames(0.2f);
    EXPECT_LT(ToneAmplitude(after, MENU_HZ, testing::RATE), 0.01);
    EXPECT_GT(ToneAmplitude(after, RUN_HZ, testing::RATE), 0.25);
  }
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioControllerTest, TheFuryTrackTakesOverQuicklyAndARepeatedRequestCancelsTheFirstPhaseTwo) {
  Frame();
  Frames(1.0f);
  controller->FuryMusic();  // fade in 0.5 s: the others fade from 0.35 s on
  Frames(0.3f);
  EXPECT_EQ(StateOf(0), MusicState::Playing);
  Frames(0.1f);
  EXPECT_EQ(StateOf(0), MusicState::FadingOut);
  Frames(1.0f);
  EXPECT_EQ(StateOf(2), MusicState::Playing);
  EXPECT_EQ(StateOf(0), MusicState::Off);

  // The run track is asked for, then the menu track before the first request's phase 2: the run track
  // is frozen where its fade in got to, and faded out by the second request's phase 2.
  controller->RunMusic();
  Frames(0.5f);
  const float frozenAt = Volume(1);
  controller->MenuMusic();
  EXPECT_EQ(StateOf(1), MusicState::Playing) << "frozen";
  EXPECT_EQ(StateOf(2), MusicState::Playing) << "the first request's phase 2 never ran";
  Frames(0.5f);
  EXPECT_FLOAT_EQ(Volume(1), frozenAt);
  Frames(0.3f);
  EXPECT_EQ(StateOf(1), MusicState::FadingOut);
  EXPECT_EQ(StateOf(2), MusicState::FadingOut);
  Frames(1.5f);
  EXPECT_EQ(StateOf(0), MusicState::Playing);
  EXPECT_EQ(StateOf(1), MusicState::Off);
  EXPECT_EQ(StateOf(2), MusicState::Off);
}

TEST_F(AudioControllerTest, MusicOffFadesEverythingOutAndIgnoresRequestsUntilOnAgain) {
  Frame();
  Frames(1.0f);
  controller->SetMusicEnabled(false);
  controller->RunMusic();
  EXPECT_EQ(controller->GetCurrentMusicIndex(), AudioController::MENU_MUSIC_INDEX) << "ignored";
  Frames(1.1f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StateOf(i), MusicState::Off) << i;
  controller->SetMusicEnabled(true);
  EXPECT_EQ(StateOf(0), MusicState::FadingIn) << "turning music on starts the menu track";
}

TEST_F(AudioControllerTest, AHighPriorityCryReservesTheVoiceForHalfItsLengthInUnscaledTime) {
  Frame();
  AudioSource& voice = *controller->grondelVoiceChannel;
  Time::SetTimeScale(0.0f);
  controller->PlayGrondelVoiceSfx(shortCry.get(), true);
  EXPECT_EQ(voice.clip, shortCry.get());
  EXPECT_FLOAT_EQ(controller->GetVoiceReservation(), 0.5f);

  struct Step {
    float wait;
    AudioClip* clip;
    bool highPriority;
    AudioClip* expected;
  } steps[] = {
      {0.2f, chatter.get(), false, shortCry.get()},  // within the reservation: dropped
      {0.0f, shortCry.get(), true, shortCry.get()},  // a second cry cuts the first and renews it
      {0.4f, chatter.get(), false, shortCry.get()},  // 0.4 s into the renewed 0.5 s: still dropped
      {0.2f, chatter.get(), false, chatter.get()},   // free again
  };
  for (const Step& s : steps) {
    Frames(s.wait);
    controller->PlayGrondelVoiceSfx(s.clip, s.highPriority);
    EXPECT_EQ(voice.clip, s.expected) << "after " << s.wait << " s";
  }
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioControllerTest, WithSoundOffPlaysDoNothingWhileStopPitchAndVolumeStillAct) {
  Frame();
  AudioSource& loop1 = *controller->grondelLoop1Channel;
  AudioSource& loop2 = *controller->grondelLoop2Channel;
  controller->PlayGrondelLoop1Sfx(chatter.get(), 1.5f);
  controller->SetGrondelLoop2SfxVolume(0.2f);
  controller->PlayGrondelLoop2Sfx(chatter.get(), 1.0f);
  EXPECT_FLOAT_EQ(loop2.volume, 1.0f) << "loop 2 always restarts at full volume";
  EXPECT_TRUE(loop1.IsPlaying());

  controller->OnPause();
  EXPECT_TRUE(loop1.IsPaused());
  EXPECT_TRUE(loop2.IsPaused());
  controller->OnUnpause();
  EXPECT_TRUE(loop1.IsPlaying());

  controller->SetSfxEnabled(false);
  EXPECT_TRUE(loop1.IsPlaying()) << "the switch does not stop loops already playing";
  controller->PlayGrondelFxSfx(shortCry.get());
  controller->PlayGrondelVoiceSfx(shortCry.get(), true);
  controller->PlayUiSfx(chatter.get());
  controller->PlayMiscSfx(chatter.get());
  EXPECT_FALSE(controller->grondelFxChannel->IsPlaying());
  EXPECT_FALSE(controller->grondelVoiceChannel->IsPlaying());
  EXPECT_FALSE(controller->uiChannel->IsPlaying());
  EXPECT_FALSE(controller->miscChannel->IsPlaying());

  controller->SetMiscSfxPitchAndVolume(2.0f, 0.5f);
  EXPECT_FLOAT_EQ(controller->miscChannel->pitch, 2.0f);
  EXPECT_FLOAT_EQ(controller->miscChannel->volume, 0.5f);
  controller->StopGrondelLoop1Sfx();
  EXPECT_FALSE(loop1.IsPlaying());
  controller->OnPause();
  EXPECT_FALSE(loop1.IsPaused()) << "a stopped loop is not paused";
}

}  // namespace
}  // namespace grondel
