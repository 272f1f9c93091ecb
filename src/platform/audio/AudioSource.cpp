#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("music", &AudioSource::music)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
  t.Operation("Play", &AudioSource::Play).Operation("Stop", &AudioSource::Stop);
}
GRONDEL_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
  // Slots refer to their source by raw pointer, so they must be emptied before it is gone.
  if (system_) system_->StopVoices(*this, false);
}

AudioSystem& AudioSource::System() {
  if (!system_) system_ = &GetEntity().GetEngine().System<AudioSystem>();
  return *system_;
}

void AudioSource::Play() {
  AudioSystem& system = System();
  // The old main voice goes first: resuming before this would let the old main sound on for a
  // moment.
  system.StopVoices(*this, true);
  if (paused_) {
    system.ResumeVoices(*this);  // one-shots held by a pause go on with the new sound
    paused_ = false;
  }
  if (clip) system.StartVoice(*this, *clip, false, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot) return;
  System().StartVoice(*this, *oneShot, true, volumeScale < 0.0f ? 0.0f : volumeScale);
}

void AudioSource::Stop() {
  if (system_) system_->StopVoices(*this, false);
  paused_ = false;
}

void AudioSource::Pause() {
  if (!system_ || paused_) return;
  system_->PauseVoices(*this);
  paused_ = true;
}

void AudioSource::Resume() {
  if (!system_ || !paused_) return;
  system_->ResumeVoices(*this);
  paused_ = false;
}

bool AudioSource::IsPlaying() const { return system_ && !paused_ && system_->IsSounding(*this); }

void AudioSource::SetClip(AudioClip* newClip) {
  // Setting the same clip again leaves its sound running.
  if (newClip == clip) return;
  if (system_) system_->StopVoices(*this, true);
  clip = newClip;
}

void AudioSource::SetVolume(float newVolume) {
  volume = newVolume;
  if (system_) system_->Refresh(*this);
}

void AudioSource::SetPitch(float newPitch) {
  pitch = newPitch;
  if (system_) system_->Refresh(*this);
}

void AudioSource::SetLoop(bool newLoop) {
  loop = newLoop;
  if (system_) system_->Refresh(*this);
}

// Reads 0 both before the first sound and when only one-shots play, since MainVoice skips those.
double AudioSource::Time() const {
  if (!system_) return 0.0;
  const int voice = system_->MainVoice(*this);
  return voice < 0 ? 0.0 : system_->Backend().Offset(voice);
}

void AudioSource::OnActivate() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

}  // namespace grondel
