/*
 * Builds 16-bit clips that each get their own serial number, and tells the audio systems when one
 * is destroyed.
 */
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
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
    pcm[i] = static_cast<int16_t>(std::lrint(v));
  }
  return std::make_shared<AudioClip>(sampleRate, channels, std::move(pcm));
}

}  // namespace grondel
