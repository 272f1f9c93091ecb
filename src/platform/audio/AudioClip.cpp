#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioSystem.h"

namespace grondel {
namespace {

std::atomic<uint64_t> nextSerial{1};

}  // namespace

AudioClip::AudioClip(int sampleRate, int channels, std::vector<int16_t> samples)
    : sampleRate_(std::max(1, sampleRate)),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)),
      serial_(nextSerial.fetch_add(1)) {
  // Cuts to whole frames: five stereo values become 5 - 5 % 2 = 4.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

// Runs while the samples and the serial still exist, since back ends look the buffer up by serial.
AudioClip::~AudioClip() { AudioSystem::ForgetClip(*this); }

std::shared_ptr<AudioClip> AudioClip::FromFloat(int sampleRate, int channels, std::span<const float> samples) {
  std::vector<int16_t> pcm(samples.size());
  ToPcm16(samples, pcm);
  return std::make_shared<AudioClip>(sampleRate, channels, std::move(pcm));
}

void AudioClip::ToPcm16(std::span<const float> in, std::span<int16_t> out) {
  const size_t n = std::min(in.size(), out.size());
  for (size_t i = 0; i < n; ++i) {
    const float v = std::clamp(in[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<int16_t>(std::lrint(v));
  }
}

std::shared_ptr<AudioClip> AudioClip::Coming(int sampleRate, int channels) {
  auto clip = std::make_shared<AudioClip>(sampleRate, channels, std::vector<int16_t>{});
  clip->ready_ = false;
  return clip;
}

bool AudioClip::Arrive(std::vector<int16_t> samples) {
  if (ready_) return false;
  samples_ = std::move(samples);
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
  ready_ = true;
  return true;
}

}  // namespace grondel
