#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace grondel {

/// The back end without a device: every voice keeps the state and the clock it would have on a device
/// (playing, paused, looping, finishing at the end of its clip at its pitch), and nothing is heard. Used
/// when no device opens, with --mute and in headless runs.
class SilentBackend : public AudioBackend {
 public:
  explicit SilentBackend(int voices, const char* reason = "silent");

  const char* Name() const override { return name_; }
  bool IsSilent() const override { return true; }
  int VoiceCount() const override { return static_cast<int>(voices_.size()); }

  bool Prepare(const AudioClip&) override { return true; }
  void Forget(const AudioClip& clip) override;
  int BufferCount() const override { return 0; }

  bool Bind(int voice, const AudioClip& clip, bool loop) override;
  void Start(std::span<const int> voices) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetGain(int, float) override {}
  void SetPitch(int voice, float pitch) override { voices_[voice].pitch = pitch; }
  void SetLooping(int voice, bool loop) override { voices_[voice].loop = loop; }
  VoiceState State(int voice) const override { return voices_[voice].state; }
  double Offset(int voice) const override { return voices_[voice].position; }
  void SetMasterGain(float) override {}
  void Advance(double seconds) override;

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    VoiceState state = VoiceState::Stopped;
    bool loop = false;
    float pitch = 1.0f;
    double position = 0.0;  ///< seconds into the clip
    double length = 0.0;    ///< seconds
  };
  std::vector<Voice> voices_;
  const char* name_;
};

}  // namespace grondel
