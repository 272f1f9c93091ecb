#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

// OpenAL's handles, without pulling its headers into every user of the back end.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace grondel {

/// The back end on OpenAL Soft: one AL source per voice, made once, and one AL buffer per clip, made when
/// the clip is first played and kept until the clip goes away.
class OpenALBackend : public AudioBackend {
 public:
  /// Opens the system's default device. Null, with `error` saying why, when none opens.
  static std::unique_ptr<OpenALBackend> OpenDevice(int voices, std::string& error);
  /// Opens a loopback device (ALC_SOFT_loopback) that mixes only when asked, into stereo float frames at
  /// `sampleRate`: what tests measure. Null, with `error`, when the extension is missing.
  static std::unique_ptr<OpenALBackend> OpenLoopback(int voices, int sampleRate, std::string& error);

  ~OpenALBackend() override;
  OpenALBackend(const OpenALBackend&) = delete;
  OpenALBackend& operator=(const OpenALBackend&) = delete;

  const char* Name() const override { return name_.c_str(); }
  bool IsSilent() const override { return false; }
  int VoiceCount() const override { return static_cast<int>(voices_.size()); }

  bool Prepare(const AudioClip& clip) override;
  void Forget(const AudioClip& clip) override;
  int BufferCount() const override { return static_cast<int>(buffers_.size()); }

  bool Bind(int voice, const AudioClip& clip, bool loop) override;
  void Start(std::span<const int> voices) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetGain(int voice, float gain) override;
  void SetPitch(int voice, float pitch) override;
  void SetLooping(int voice, bool loop) override;
  VoiceState State(int voice) const override;
  double Offset(int voice) const override;
  void SetMasterGain(float gain) override;
  bool Render(float* out, int frames) override;
  int RenderRate() const override { return loopback_ ? renderRate_ : 0; }

 private:
  OpenALBackend() = default;
  bool Init(ALCdevice_struct* device, const int* attributes, int voices, std::string& error);
  /// Makes this back end's context the current one (several may exist in tests, one after the other).
  void Use() const;

  struct Voice {
    unsigned source = 0;
    const AudioClip* clip = nullptr;
  };
  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  bool loopback_ = false;
  int renderRate_ = 0;
  std::string name_;
  std::vector<Voice> voices_;
  std::vector<unsigned> startScratch_;
  std::unordered_map<uint64_t, unsigned> buffers_;  // clip serial -> AL buffer
};

}  // namespace grondel
