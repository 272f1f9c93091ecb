#pragma once

#include <span>

namespace grondel {

class AudioClip;

/// What a back end voice is doing. A voice that reached the end of a clip it does not loop is Stopped.
enum class VoiceState { Stopped, Playing, Paused };

/// The mechanics under the audio system: a fixed set of voices that each play one clip, and one buffer per
/// clip. Which source owns a voice, voice stealing and parameter bookkeeping live in AudioSystem; a back end
/// only carries out. Voices are numbered 0 .. VoiceCount() - 1 and never change during the back end's life.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual const char* Name() const = 0;
  /// True when nothing reaches a speaker (no device, or muted on purpose).
  virtual bool IsSilent() const = 0;
  virtual int VoiceCount() const = 0;

  /// Makes the clip playable (uploads its PCM once). False when the device refuses it.
  virtual bool Prepare(const AudioClip& clip) = 0;
  /// The clip is going away: drop its buffer. No voice plays it any more.
  virtual void Forget(const AudioClip& clip) = 0;
  /// Buffers held now (one per prepared clip).
  virtual int BufferCount() const = 0;

  /// Stops the voice and gives it the clip, rewound to its start. False when the clip cannot be prepared.
  virtual bool Bind(int voice, const AudioClip& clip, bool loop) = 0;
  /// Starts bound voices together, sample-aligned where the device allows.
  virtual void Start(std::span<const int> voices) = 0;
  /// Stops the voice and releases its clip.
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetGain(int voice, float gain) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetLooping(int voice, bool loop) = 0;
  virtual VoiceState State(int voice) const = 0;
  /// Seconds into the clip.
  virtual double Offset(int voice) const = 0;

  virtual void SetMasterGain(float gain) = 0;
  /// Advances clocks that no device drives, by seconds of real time.
  virtual void Advance(double /*seconds*/) {}
  /// Mixes `frames` stereo float frames into `out` (loopback devices only). False when not supported.
  virtual bool Render(float* /*out*/, int /*frames*/) { return false; }
  /// Frames per second of Render's output; 0 when the back end cannot render.
  virtual int RenderRate() const { return 0; }
};

}  // namespace grondel
