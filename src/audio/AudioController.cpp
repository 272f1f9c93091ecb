#include "audio/AudioController.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "progress/GameState.h"

namespace grondel {

void AudioController::MusicChannel::Describe(TypeBuilder<MusicChannel>& t) {
  t.Field("audioSource", &MusicChannel::audioSource)
      .Field("fadeInDuration", &MusicChannel::fadeInDuration)
      .Field("otherFadeOutDuration", &MusicChannel::otherFadeOutDuration);
}

void AudioController::Describe(TypeBuilder<AudioController>& t) {
  t.Field("musicChannels", &AudioController::musicChannels)
      .Field("grondelVoiceChannel", &AudioController::grondelVoiceChannel)
      .Field("grondelFxChannel", &AudioController::grondelFxChannel)
      .Field("grondelMiscChannel", &AudioController::grondelMiscChannel)
      .Field("grondelLoop1Channel", &AudioController::grondelLoop1Channel)
      .Field("grondelLoop2Channel", &AudioController::grondelLoop2Channel)
      .Field("miscChannel", &AudioController::miscChannel)
      .Field("uiChannel", &AudioController::uiChannel);
  t.Operation("PlayMusicPhase2", &AudioController::PlayMusicPhase2)
      .Operation("MenuMusic", &AudioController::MenuMusic)
      .Operation("RunMusic", &AudioController::RunMusic)
      .Operation("FuryMusic", &AudioController::FuryMusic)
      .Operation("StopMusic", &AudioController::StopMusic);
  t.OnePerScene();
}
GRONDEL_REGISTER_COMPONENT(AudioController);

// --- music channels ----------------------------------------------------------------------------------

void AudioController::MusicChannel::FadeIn(float duration) {
  // A track already Playing is left alone, so asking for the current music again causes no dip.
  // One caught fading out turns round from the volume it has reached, because only progress is
  // reset.
  if (state == MusicChannelState::Playing) return;
  speed = 1.0f / duration;
  progress = 0.0f;
  state = MusicChannelState::FadingIn;
}

void AudioController::MusicChannel::FadeOut(float duration) {
  if (state == MusicChannelState::Off) return;
  // The duration must be above 0, as speed is its inverse: 2 seconds give 0.5 per second. A call
  // during a fade out starts the count again from the present volume.
  speed = 1.0f / duration;
  progress = 0.0f;
  state = MusicChannelState::FadingOut;
}

// Changes the state only. Counting the track as Playing ends its fade, and a later FadeOut starts
// from whatever volume it had reached. A track that is fading out is left to finish.
void AudioController::MusicChannel::Freeze() {
  if (state == MusicChannelState::FadingIn) state = MusicChannelState::Playing;
}

void AudioController::MusicChannel::FrameStep(float unscaledDt) {
  AudioSource* source = audioSource.Get();
  if (state != MusicChannelState::FadingIn && state != MusicChannelState::FadingOut) return;
  const float target = state == MusicChannelState::FadingIn ? 1.0f : 0.0f;
  progress += speed * unscaledDt;
  if (progress >= 1.0f) {
    if (source) source->SetVolume(target);
    state = state == MusicChannelState::FadingIn ? MusicChannelState::Playing : MusicChannelState::Off;
    return;
  }
  // Lerp starts from the present volume, not from the one at the fade's start, so the curve is not
  // straight. A 1-second fade in from 0 in steps of 0.25 gives 0.25, 0.625, 0.90625 and then 1
  // through the branch above.
  if (source) source->SetVolume(math::Lerp(source->volume, target, progress));
}

// --- life ----------------------------------------------------------------------------------------------

void AudioController::OnCreate() {
  if (instance) {
    // The controller of an earlier scene plays on.
    Destroy(&GetEntity());
    return;
  }
  instance = this;
  GetEntity().KeepAcrossSceneLoads();
}

void AudioController::OnDestroy() {
  // A duplicate that OnCreate destroyed must not clear the pointer to the controller that lives
  // on.
  if (instance == this) instance = nullptr;
}

void AudioController::ApplyVolumes(const SaveData& save) {
  AudioSystem* system = Engine::Exists() ? Engine::Get().GetSystem<AudioSystem>() : nullptr;
  if (!system) return;
  const auto share = [](int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f; };
  system->SetMixVolumes(share(save.musicVolume), share(save.sfxVolume));
}

void AudioController::OnSetup() {
  if (GameState::instance) {
    sfxEnabled_ = GameState::instance->saveData.sfxEnabled;
    musicEnabled_ = GameState::instance->saveData.musicEnabled;
    ApplyVolumes(GameState::instance->saveData);
  }
  if (musicEnabled_) PlayMusic(MENU_MUSIC_INDEX);
}

void AudioController::FrameStep() {
  const float t = Time::UnscaledDeltaTime();
  UpdateGrondelVoiceSfxChannel(t);
  // Zero still counts as pending; a negative value means none. Calling phase 2 ahead of the
  // channel loop lets the fade outs take their first step in this same frame.
  if (phase2Delay_ >= 0.0f) {
    phase2Delay_ -= t;
    if (phase2Delay_ < 0.0f) PlayMusicPhase2();
  }
  if (updateMusicChannels_) {
    // The flag is dropped first and raised again by a channel still fading, so the loop rests once
    // the last fade has ended. Code that starts a fade must set it.
    updateMusicChannels_ = false;
    for (MusicChannel& channel : musicChannels) {
      channel.FrameStep(t);
      if (channel.state == MusicChannelState::FadingIn || channel.state == MusicChannelState::FadingOut) {
        updateMusicChannels_ = true;
      }
    }
  }
}

// --- music ---------------------------------------------------------------------------------------------

void AudioController::PlayMusic(int index) {
  if (!musicEnabled_) return;
  CancelPlayMusicPhase2();
  float d = 1.0f;
  for (int i = 0; i < static_cast<int>(musicChannels.size()); ++i) {
    MusicChannel& channel = musicChannels[static_cast<size_t>(i)];
    if (i == index) {
      d = channel.fadeInDuration;
      channel.FadeIn(d);
    } else {
      channel.Freeze();
    }
  }
  // Phase 2 reads this index when the delay ends, so a second change before then spares only the
  // newest track. With a fade in of 2 seconds the delay is 1.4.
  currentMusicIndex_ = index;
  // The old tracks start fading when the new one is at about 70 % of its fade in.
  phase2Delay_ = d * 0.7f;
  updateMusicChannels_ = true;
}

void AudioController::PlayMusicPhase2() {
  // When this is called before the countdown has ended, clearing the delay keeps the phase from
  // running a second time.
  CancelPlayMusicPhase2();
  if (currentMusicIndex_ < 0 || currentMusicIndex_ >= static_cast<int>(musicChannels.size())) return;
  const float d = musicChannels[static_cast<size_t>(currentMusicIndex_)].otherFadeOutDuration;
  for (int i = 0; i < static_cast<int>(musicChannels.size()); ++i) {
    if (i != currentMusicIndex_) musicChannels[static_cast<size_t>(i)].FadeOut(d);
  }
  updateMusicChannels_ = true;
}

void AudioController::StopMusic() {
  CancelPlayMusicPhase2();
  if (currentMusicIndex_ < 0 || currentMusicIndex_ >= static_cast<int>(musicChannels.size())) return;
  const float d = musicChannels[static_cast<size_t>(currentMusicIndex_)].otherFadeOutDuration;
  for (MusicChannel& channel : musicChannels) channel.FadeOut(d);
  updateMusicChannels_ = true;
}

// --- switches ------------------------------------------------------------------------------------------

void AudioController::SetSfxEnabled(bool enabled) {
  sfxEnabled_ = enabled;
  if (!GameState::instance) return;
  GameState::instance->saveData.sfxEnabled = enabled;
  GameState::instance->Save();
}

void AudioController::SetMusicEnabled(bool enabled) {
  if (GameState::instance) GameState::instance->saveData.musicEnabled = enabled;
  // Must come before PlayMusic, which returns at once while the flag is off. Switching on starts
  // the menu track, whichever track played before.
  musicEnabled_ = enabled;
  if (enabled) {
    PlayMusic(MENU_MUSIC_INDEX);
  } else {
    StopMusic();
  }
  if (GameState::instance) GameState::instance->Save();
}

bool AudioController::IsMusicEnabled() const {
  return GameState::instance ? GameState::instance->saveData.musicEnabled : musicEnabled_;
}

void AudioController::OnPause() {
  // The flags stay set through the pause, so OnUnpause resumes just the loops that were started
  // and not stopped since.
  if (isGrondelLoop1ChannelPlaying_ && grondelLoop1Channel) grondelLoop1Channel->Pause();
  if (isGrondelLoop2ChannelPlaying_ && grondelLoop2Channel) grondelLoop2Channel->Pause();
}

void AudioController::OnUnpause() {
  if (isGrondelLoop1ChannelPlaying_ && grondelLoop1Channel) grondelLoop1Channel->Resume();
  if (isGrondelLoop2ChannelPlaying_ && grondelLoop2Channel) grondelLoop2Channel->Resume();
}

// --- the hero's voice ----------------------------------------------------------------------------------

void AudioController::PlayGrondelVoiceSfx(AudioClip* clip, bool highPriority) {
  // The order of the tests matters: the reservation comes last, so a muted or null clip neither
  // reserves the voice nor has its length read.
  if (!sfxEnabled_ || !clip || !TryToTakeGrondelVoiceSfxChannel(clip, highPriority)) return;
  if (AudioSource* source = grondelVoiceChannel.Get()) {
    source->SetClip(clip);
    source->Play();
  }
}

void AudioController::PlayGrondelRandomVoiceSfx(std::span<AudioClip* const> clips, bool highPriority) {
  if (clips.empty()) return;
  PlayGrondelVoiceSfx(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], highPriority);
}

// A high-priority clip takes the voice even from another one and starts the reservation anew: a
// 3-second clip holds it for 1.5 seconds. Other clips asked for in that time are dropped, not
// queued.
bool AudioController::TryToTakeGrondelVoiceSfxChannel(const AudioClip* clip, bool isHighPriority) {
  if (isHighPriority) {
    // Reserved for half its length: the start of a cry is what must be heard.
    remainingTimeForHighPriorityGrondelVoiceSfx_ = static_cast<float>(clip->Length()) * 0.5f;
    return true;
  }
  return remainingTimeForHighPriorityGrondelVoiceSfx_ <= 0.0f;
}

void AudioController::UpdateGrondelVoiceSfxChannel(float unscaledDt) {
  if (remainingTimeForHighPriorityGrondelVoiceSfx_ <= 0.0f) return;
  remainingTimeForHighPriorityGrondelVoiceSfx_ -= unscaledDt;
  if (remainingTimeForHighPriorityGrondelVoiceSfx_ <= 0.0f) remainingTimeForHighPriorityGrondelVoiceSfx_ = -1.0f;
}

void AudioController::SetGrondelVoiceSfxPitchAndVolume(float pitch, float volume) {
  if (AudioSource* source = grondelVoiceChannel.Get()) {
    source->SetPitch(pitch);
    source->SetVolume(volume);
  }
}

// --- the hero's other channels -------------------------------------------------------------------------

void AudioController::PlayGrondelFxSfx(AudioClip* clip) {
  if (!sfxEnabled_ || !clip) return;
  if (AudioSource* source = grondelFxChannel.Get()) {
    source->SetClip(clip);
    source->Play();
  }
}

void AudioController::PlayGrondelMiscSfx(const AudioClip* clip) {
  if (!sfxEnabled_ || !clip) return;
  if (AudioSource* source = grondelMiscChannel.Get()) source->PlayOneShot(clip);
}

void AudioController::PlayGrondelLoop1Sfx(AudioClip* clip, float pitch) {
  if (!sfxEnabled_ || !clip) return;
  if (AudioSource* source = grondelLoop1Channel.Get()) {
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetPitch(pitch);
    source->Play();
    isGrondelLoop1ChannelPlaying_ = true;
  }
}

// Acts with effects switched off too, so a loop started before the switch can still be ended.
// Clearing the flag keeps OnUnpause from resuming it.
void AudioController::StopGrondelLoop1Sfx() {
  if (AudioSource* source = grondelLoop1Channel.Get()) source->Stop();
  isGrondelLoop1ChannelPlaying_ = false;
}

void AudioController::PlayGrondelLoop2Sfx(AudioClip* clip, float pitch) {
  if (!sfxEnabled_ || !clip) return;
  if (AudioSource* source = grondelLoop2Channel.Get()) {
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetPitch(pitch);
    // SetGrondelLoop2SfxVolume may have left the source at another volume, so each start puts it
    // back to 1.
    source->SetVolume(1.0f);
    source->Play();
    isGrondelLoop2ChannelPlaying_ = true;
  }
}

void AudioController::SetGrondelLoop2SfxVolume(float volume) {
  if (AudioSource* source = grondelLoop2Channel.Get()) source->SetVolume(volume);
}

void AudioController::StopGrondelLoop2Sfx() {
  if (AudioSource* source = grondelLoop2Channel.Get()) source->Stop();
  isGrondelLoop2ChannelPlaying_ = false;
}

// --- world and interface -------------------------------------------------------------------------------

void AudioController::PlayMiscSfx(const AudioClip* clip) {
  if (!sfxEnabled_ || !clip) return;
  if (AudioSource* source = miscChannel.Get()) source->PlayOneShot(clip);
}

// The values are set on the shared source, not on one clip, so they outlast the sound they were
// meant for until the next call.
void AudioController::SetMiscSfxPitchAndVolume(float pitch, float volume) {
  if (AudioSource* source = miscChannel.Get()) {
    source->SetPitch(pitch);
    source->SetVolume(volume);
  }
}

void AudioController::PlayUiSfx(const AudioClip* clip) {
  if (!sfxEnabled_ || !clip) return;
  if (AudioSource* source = uiChannel.Get()) source->PlayOneShot(clip);
}

}  // namespace grondel
