#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenALBackend.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Engine.h"

namespace grondel::testing {

constexpr int RATE = 44100;

/// A sine tone clip.
inline std::shared_ptr<AudioClip> Tone(float frequency, float seconds, float amplitude = 0.5f) {
  std::vector<float> pcm(static_cast<size_t>(seconds * RATE));
  for (size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * frequency * static_cast<float>(i) / RATE);
  }
  auto clip = AudioClip::FromFloat(RATE, 1, pcm);
  clip->SetName("tone " + std::to_string(static_cast<int>(frequency)));
  return clip;
}

inline double Rms(std::span<const float> x) {
  if (x.empty()) return 0.0;
  double sum = 0.0;
  for (const float v : x) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

/// Frequency from rising zero crossings (a clean tone only).
inline double ZeroCrossingFrequency(std::span<const float> x, int rate) {
  int first = -1, last = -1, crossings = 0;
  for (size_t i = 1; i < x.size(); ++i) {
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * static_cast<double>(rate) / (last - first);
}

/// Strength of one frequency in the signal (Goertzel), as an amplitude.
inline double ToneAmplitude(std::span<const float> x, double frequency, int rate) {
  const double w = 2.0 * std::numbers::pi * frequency / rate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (const float v : x) {
    const double s = v + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(x.size());
}

/// An engine with an audio system on a loopback device when OpenAL offers one, else on the silent back
/// end (then only states and clocks can be checked, not the mix).
class AudioRig {
 public:
  explicit AudioRig(bool loopback = true) {
    std::unique_ptr<AudioBackend> backend;
    if (loopback) {
      std::string error;
      backend = OpenALBackend::OpenLoopback(AudioSystem::DEFAULT_VOICES, RATE, error);
    }
    if (!backend) backend = std::make_unique<SilentBackend>(AudioSystem::DEFAULT_VOICES);
    system_ = &engine_.AddSystem<AudioSystem>(std::move(backend));
  }

  bool CanListen() const { return system_->Backend().RenderRate() > 0; }
  AudioSystem& System() { return *system_; }
  Engine& GetEngine() { return engine_; }

  AudioSource& NewSource(const char* name = "source") {
    return *engine_.CreateEntity(name)->AddComponent<AudioSource>();
  }

  /// Lets `seconds` of sound pass and returns what was mixed (left channel; empty when silent).
  std::vector<float> Listen(double seconds) {
    const int frames = static_cast<int>(seconds * RATE);
    std::vector<float> left;
    if (CanListen()) {
      std::vector<float> stereo(static_cast<size_t>(frames) * 2);
      system_->Backend().Render(stereo.data(), frames);
      left.resize(static_cast<size_t>(frames));
      for (int i = 0; i < frames; ++i) left[i] = stereo[2 * static_cast<size_t>(i)];
    }
    system_->Advance(static_cast<double>(frames) / RATE);
    return left;
  }

 private:
  Engine engine_;
  AudioSystem* system_ = nullptr;
};

}  // namespace grondel::testing
