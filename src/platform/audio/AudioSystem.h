#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"

namespace grondel {

class AudioClip;
class AudioSource;

/// The engine's sound output: a fixed pool of voices on one back end, handed to audio sources as they play.
/// A source holds one main voice (Play) and any number of one-shot voices (PlayOneShot). When every voice is
/// busy, a new sound takes the voice of the oldest one-shot, else of the oldest main voice that does not
/// loop; looping sounds (music, footsteps) are never cut for a new one. Voices whose sound has ended are
/// given back at the end of each frame, so a long session holds at most the pool's voices and one buffer
/// per clip.
class AudioSystem : public EngineSystem {
 public:
  static constexpr int DEFAULT_VOICES = 32;
  /// Pitch is kept in this range (0 would stop time, very large values alias badly).
  static constexpr float MIN_PITCH = 0.01f;
  static constexpr float MAX_PITCH = 8.0f;

  /// A silent system: what an engine gets when nobody installed a device.
  AudioSystem();
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// OpenAL's default device, or with `mute` or when no device opens, a silent back end with the same
  /// voices and clocks (the reason goes to the log once; the game goes on).
  static std::unique_ptr<AudioBackend> OpenBackend(bool mute, int voices = DEFAULT_VOICES);

  AudioBackend& Backend() { return *backend_; }
  const AudioBackend& Backend() const { return *backend_; }
  bool IsSilent() const { return backend_->IsSilent(); }
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }
  /// The player's two volumes (0 to 1, clamped): music sources are scaled by the first, every other
  /// source by the second, from the end of this frame on.
  void SetMixVolumes(float music, float effects);
  float MusicVolume() const { return musicVolume_; }
  float EffectsVolume() const { return effectsVolume_; }
  /// Voices that are sounding or paused now.
  int BusyVoices() const;

  /// The clip is going away: every voice playing it stops and its buffer is freed, in every live system.
  static void ForgetClip(const AudioClip& clip);

  /// Advances the silent back end's clock by the frame's unscaled time, gives back finished voices and
  /// carries volume, pitch and loop changes of the sources' fields to their voices.
  void EndFrame() override;
  /// The same bookkeeping for `seconds` of audio time, outside engine frames (tests, tools).
  void Advance(double seconds);

  // --- for AudioSource -------------------------------------------------------------------------------
  /// Binds the clip to a free (or taken) voice and starts it; -1 when no voice could be had. A clip still
  /// coming gives -1 too: a one-shot of it is dropped, a main sound starts at the end of the frame the clip
  /// arrives in, unless its source stopped or changed its clip since.
  int StartVoice(AudioSource& owner, const AudioClip& clip, bool oneShot, float volumeScale);
  /// The owner's main voice, or -1.
  int MainVoice(const AudioSource& owner) const;
  void StopVoices(const AudioSource& owner, bool mainOnly);
  void PauseVoices(const AudioSource& owner);
  void ResumeVoices(const AudioSource& owner);
  /// Applies the owner's volume, pitch and loop to its voices now.
  void Refresh(const AudioSource& owner);
  /// Any voice of the owner sounding (not paused, not ended)? Not while it waits for its clip.
  bool IsSounding(const AudioSource& owner) const;
  /// The owner's main sound waits for its clip to arrive.
  bool IsWaiting(const AudioSource& owner) const;
  int VoicesOf(const AudioSource& owner) const;

 private:
  struct Slot {
    AudioSource* owner = nullptr;
    bool oneShot = false;
    uint64_t startedAt = 0;   // order of starts, for taking the oldest
    float volumeScale = 1.0f;
    // What the back end was last told, so that per-frame syncing only calls it on a change.
    float gain = -1.0f;
    float pitch = -1.0f;
    int loop = -1;
  };

  /// A main sound whose clip is still coming.
  struct Waiting {
    AudioSource* owner;
    const AudioClip* clip;
  };

  int TakeVoice();
  /// Starts the waiting sounds whose clips have arrived.
  void StartArrived();
  void Release(int voice);
  void Apply(int voice);
  bool IsFree(int voice) const;

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Slot> slots_;
  std::vector<Waiting> waiting_;
  uint64_t starts_ = 0;
  float masterVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  bool warnedFull_ = false;
};

}  // namespace grondel
