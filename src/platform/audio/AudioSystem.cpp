#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenALBackend.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace grondel {
namespace {

// Systems alive now, so that a clip going away can take its buffers with it. Never destroyed: clips held
// by static tables go away at exit, after any ordinary static.
std::mutex& LiveMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::vector<AudioSystem*>& LiveSystems() {
  static auto* systems = new std::vector<AudioSystem*>;
  return *systems;
}

}  // namespace

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<SilentBackend>(DEFAULT_VOICES, "silent (no device)")) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<SilentBackend>(DEFAULT_VOICES, "silent (no device)");
  slots_.resize(static_cast<size_t>(backend_->VoiceCount()));
  std::lock_guard lock(LiveMutex());
  LiveSystems().push_back(this);
}

AudioSystem::~AudioSystem() {
  {
    // Leaves the list before the voices are stopped, so ForgetClip on another thread cannot reach
    // a system that is half torn down.
    std::lock_guard lock(LiveMutex());
    std::erase(LiveSystems(), this);
  }
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) backend_->Stop(i);
}

std::unique_ptr<AudioBackend> AudioSystem::OpenBackend(bool mute, int voices) {
  if (mute) {
    Log::Info("audio: muted; sounds keep their clocks but nothing is heard");
    return std::make_unique<SilentBackend>(voices, "silent (muted)");
  }
  std::string error;
  if (auto device = OpenALBackend::OpenDevice(voices, error)) {
    Log::Info("audio: ", device->Name(), ", ", device->VoiceCount(), " voices");
    return device;
  }
  Log::Warning("audio: ", error, "; the game goes on without sound");
  return std::make_unique<SilentBackend>(voices, "silent (no device)");
}

void AudioSystem::ForgetClip(const AudioClip& clip) {
  std::lock_guard lock(LiveMutex());
  for (AudioSystem* system : LiveSystems()) {
    // The back end stops its voices on the clip; their slots are given back here.
    system->backend_->Forget(clip);
    std::erase_if(system->waiting_, [&clip](const Waiting& w) { return w.clip == &clip; });
    for (int i = 0; i < static_cast<int>(system->slots_.size()); ++i) {
      if (system->slots_[i].owner && system->backend_->State(i) == VoiceState::Stopped) system->Release(i);
    }
  }
}

void AudioSystem::SetMixVolumes(float music, float effects) {
  musicVolume_ = std::clamp(music, 0.0f, 1.0f);
  effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::max(0.0f, volume);
  // Independent of the voices' own gains, so no slot has to be updated.
  backend_->SetMasterGain(masterVolume_);
}

int AudioSystem::BusyVoices() const {
  int busy = 0;
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) busy += IsFree(i) ? 0 : 1;
  return busy;
}

bool AudioSystem::IsFree(int voice) const {
  // An ended voice counts as free even while its slot still names an owner, so it can be reused
  // before the frame ends.
  return slots_[voice].owner == nullptr || backend_->State(voice) == VoiceState::Stopped;
}

void AudioSystem::Release(int voice) {
  backend_->Stop(voice);
  slots_[voice] = Slot{};
}

int AudioSystem::TakeVoice() {
  const int count = static_cast<int>(slots_.size());
  for (int i = 0; i < count; ++i) {
    if (IsFree(i)) return i;
  }
  // All busy: the oldest one-shot, else the oldest main sound that does not loop.
  int best = -1;
  for (int pass = 0; pass < 2 && best < 0; ++pass) {
    for (int i = 0; i < count; ++i) {
      const Slot& s = slots_[i];
      // Here no slot is free, so owner is not null. With a one-shot started 7th and a main sound
      // started 3rd, the first pass takes the one-shot although it is younger. If all of them
      // loop, best stays -1.
      const bool candidate = pass == 0 ? s.oneShot : !s.owner->loop;
      if (candidate && (best < 0 || s.startedAt < slots_[best].startedAt)) best = i;
    }
  }
  return best;
}

int AudioSystem::StartVoice(AudioSource& owner, const AudioClip& clip, bool oneShot, float volumeScale) {
  if (!clip.IsReady()) {
    if (oneShot) return -1;
    std::erase_if(waiting_, [&owner](const Waiting& w) { return w.owner == &owner; });
    waiting_.push_back({&owner, &clip});
    return -1;
  }
  const int voice = TakeVoice();
  if (voice < 0) {
    if (!warnedFull_) Log::Warning("audio: every voice is busy with a looping sound; \"", clip.Name(), "\" and later ones are dropped");
    warnedFull_ = true;
    return -1;
  }
  Release(voice);
  if (!backend_->Bind(voice, clip, !oneShot && owner.loop)) return -1;
  Slot& s = slots_[voice];
  s.owner = &owner;
  s.oneShot = oneShot;
  s.startedAt = ++starts_;
  s.volumeScale = volumeScale;
  s.loop = !oneShot && owner.loop ? 1 : 0;
  Apply(voice);
  const int voices[] = {voice};
  backend_->Start(voices);
  return voice;
}

void AudioSystem::Apply(int voice) {
  Slot& s = slots_[voice];
  const AudioSource& o = *s.owner;
  const float gain = std::max(0.0f, o.volume) * s.volumeScale * (o.music ? musicVolume_ : effectsVolume_);
  const float pitch = std::clamp(o.pitch, MIN_PITCH, MAX_PITCH);
  const int loop = !s.oneShot && o.loop ? 1 : 0;
  if (gain != s.gain) backend_->SetGain(voice, s.gain = gain);
  if (pitch != s.pitch) backend_->SetPitch(voice, s.pitch = pitch);
  if (loop != s.loop) backend_->SetLooping(voice, (s.loop = loop) != 0);
}

int AudioSystem::MainVoice(const AudioSource& owner) const {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    if (slots_[i].owner == &owner && !slots_[i].oneShot) return i;
  }
  return -1;
}

void AudioSystem::StopVoices(const AudioSource& owner, bool mainOnly) {
  std::erase_if(waiting_, [&owner](const Waiting& w) { return w.owner == &owner; });
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    if (slots_[i].owner == &owner && (!mainOnly || !slots_[i].oneShot)) Release(i);
  }
}

void AudioSystem::PauseVoices(const AudioSource& owner) {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    if (slots_[i].owner == &owner) backend_->Pause(i);
  }
}

void AudioSystem::ResumeVoices(const AudioSource& owner) {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    if (slots_[i].owner == &owner) backend_->Resume(i);
  }
}

void AudioSystem::Refresh(const AudioSource& owner) {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    if (slots_[i].owner == &owner) Apply(i);
  }
}

bool AudioSystem::IsSounding(const AudioSource& owner) const {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    if (slots_[i].owner == &owner && backend_->State(i) == VoiceState::Playing) return true;
  }
  return false;
}

bool AudioSystem::IsWaiting(const AudioSource& owner) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [&owner](const Waiting& w) { return w.owner == &owner; });
}

int AudioSystem::VoicesOf(const AudioSource& owner) const {
  int n = 0;
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    // Paused voices count here, unlike in IsSounding.
    n += slots_[i].owner == &owner && !IsFree(i) ? 1 : 0;
  }
  return n;
}

void AudioSystem::EndFrame() { Advance(Time::UnscaledDeltaTime()); }

void AudioSystem::StartArrived() {
  for (size_t w = 0; w < waiting_.size();) {
    const Waiting entry = waiting_[w];
    if (!entry.clip->IsReady()) {
      ++w;
      continue;
    }
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(w));
    // A source whose clip field was changed by hand since then plays what it now holds, by its own Play.
    if (entry.owner->clip != entry.clip) continue;
    Log::Info("audio: \"", entry.clip->Name(), "\" has arrived; \"", entry.owner->GetEntity().Name(), "\", which waited for it, plays it");
    StartVoice(*entry.owner, *entry.clip, false, 1.0f);
    if (entry.owner->IsPaused()) PauseVoices(*entry.owner);
  }
}

void AudioSystem::Advance(double seconds) {
  backend_->Advance(seconds);
  if (!waiting_.empty()) StartArrived();
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    if (!slots_[i].owner) continue;
    if (backend_->State(i) == VoiceState::Stopped) {
      Release(i);
    } else {
      Apply(i);
    }
  }
}

}  // namespace grondel
