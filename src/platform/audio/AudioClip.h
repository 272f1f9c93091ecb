#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/data/Asset.h"

namespace grondel {

/// A sound in memory: 16-bit PCM, mono or stereo (interleaved), at its own sample rate. Designer data
/// refers to clips by their asset name; sources play them.
class AudioClip : public Asset {
 public:
  static constexpr const char* ASSET_KIND = "audio clip";

  /// `samples` holds channels × frames values, interleaved. Channels must be 1 or 2 and the rate positive;
  /// a trailing partial frame is dropped.
  AudioClip(int sampleRate, int channels, std::vector<int16_t> samples);
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// Converts PCM in -1..1 to 16 bits, rounding to the nearest step and clamping what lies outside.
  static std::shared_ptr<AudioClip> FromFloat(int sampleRate, int channels, std::span<const float> samples);
  /// FromFloat's conversion, for samples made in pieces: `out` is as long as `in`.
  static void ToPcm16(std::span<const float> in, std::span<int16_t> out);

  /// A clip whose samples are still being made: designer data can name it at once, it plays nothing, and a
  /// source asked to play it starts once it arrives.
  static std::shared_ptr<AudioClip> Coming(int sampleRate, int channels);
  /// False only for a clip still coming.
  bool IsReady() const { return ready_; }
  /// Gives a coming clip its samples (on the thread that plays sounds); a clip that is ready keeps its own.
  /// False when the clip was not coming.
  bool Arrive(std::vector<int16_t> samples);

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  /// Sample frames (one value per channel each).
  size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
  /// Seconds.
  double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
  std::span<const int16_t> Samples() const { return samples_; }
  size_t ByteSize() const { return samples_.size() * sizeof(int16_t); }
  /// Unique for the life of the process, never reused (back ends key their buffers by it).
  uint64_t Serial() const { return serial_; }

 private:
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;
  uint64_t serial_;
  bool ready_ = true;
};

}  // namespace grondel
