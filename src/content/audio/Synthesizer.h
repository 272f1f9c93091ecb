#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "content/audio/SoundRecipe.h"

namespace grondel {

class AudioClip;

/// While it lives, the thread treats floats too small to hear as zero: decaying filters and echoes would
/// otherwise crawl through denormal arithmetic many times slower than normal.
class DenormalsAsZero {
 public:
  DenormalsAsZero();
  ~DenormalsAsZero();
  DenormalsAsZero(const DenormalsAsZero&) = delete;
  DenormalsAsZero& operator=(const DenormalsAsZero&) = delete;

 private:
  [[maybe_unused]] unsigned saved_ = 0;  // the control word, where the processor has one
};

/// A loop over [0, n) made `passes` times, in pieces: each Run goes on from where the last one stopped,
/// for at most `budget` samples (taken off it), calling `f(i, last)` with `last` true on the final pass.
struct Sweep {
  int pass = 0;
  size_t at = 0;

  /// True once every pass is made.
  template <class F>
  bool Run(size_t n, int passes, size_t& budget, F&& f) {
    while (pass < passes) {
      const size_t end = at + std::min(budget, n - at);
      budget -= end - at;
      const bool last = pass == passes - 1;
      for (; at < end; ++at) f(at, last);
      if (at < n) return false;
      ++pass;
      at = 0;
    }
    return true;
  }
};

/// RemoveDc in pieces, for work that must not hold a frame up: each Run filters up to `budget` samples more
/// and takes them off it. The result is RemoveDc's, sample for sample.
class DcRemover {
 public:
  DcRemover(std::span<const float> pcm, int sampleRate, bool circular);
  /// True once the whole buffer (the same one each call) is filtered.
  bool Run(std::span<float> pcm, size_t& budget);

 private:
  float r_, previousIn_, previousOut_ = 0.0f;
  int passes_;
  Sweep sweep_;
};

/// Turns recipes into PCM: mono float samples in -1..1 at the given rate.
class Synthesizer {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  /// The longest sound a recipe may make (its length, or the end of its last layer): far beyond any effect
  /// or loop, and a bound on what rendering allocates (about 21 MB of samples).
  static constexpr float MAX_SECONDS = 120.0f;

  /// The finished sound of a recipe: layers mixed, folded into its loop, normalised to its level, with
  /// short fades at both ends of a sound that does not loop.
  static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate = SAMPLE_RATE);
  static std::shared_ptr<AudioClip> MakeClip(const SoundRecipe& recipe, int sampleRate = SAMPLE_RATE);

  /// Seconds from the sound's start to the end of the layer's last onset.
  static double LayerEnd(const SoundLayer& layer);
  /// Adds the layer's onsets into `out` from sample `offset` on, every frequency times `pitchScale`,
  /// every onset `durationOverride` seconds long when that is positive. What falls past the end of `out` is
  /// dropped, so callers size it for the whole sound.
  static void AddLayer(const SoundLayer& layer, std::span<float> out, int sampleRate, int64_t offset,
                       float pitchScale, float gain, float durationOverride, uint32_t seed);

  /// Folds what lies past `loopLength` samples back onto the start (a seamless loop) and shortens the
  /// buffer to it.
  static void FoldLoop(std::vector<float>& pcm, size_t loopLength);
  /// Takes out what lies below hearing (an off-centre wave's constant part); `circular` treats the buffer
  /// as a loop.
  static void RemoveDc(std::span<float> pcm, int sampleRate, bool circular);
  /// Scales so that the loudest sample is `level` (silence stays silence).
  static void Normalize(std::span<float> pcm, float level);
  /// What Normalize multiplies by for a loudest sample of `peak`; 1 for silence.
  static float NormalizingScale(float peak, float level);
  /// Fades the first and last `seconds` in and out (no click when a sound starts or stops mid-wave).
  static void FadeEnds(std::span<float> pcm, int sampleRate, float seconds);
};

}  // namespace grondel
