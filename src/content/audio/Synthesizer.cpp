// Every start of the program renders the sounds, test and sanitizer builds included: keep this file fast
// there too.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "content/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
// Renders layers of oscillators and noise into float samples, for single sound effects and for the
// notes of music. Render sizes a buffer, lets AddLayer add each layer to it, and finishes it by
// folding or fading, removing the offset and normalising. Within AddLayer every onset gets its own
// oscillators, filters and envelope, while one noise generator runs through the whole layer. The
// noise comes from seeds alone, so the same input draws the same random numbers. The finishing
// steps work in place and their order matters.
#define GRONDEL_HAS_MXCSR 1
#endif

namespace grondel {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// `repeat` may be 0 here; LayerEnd and AddLayer both treat that as a single onset.
void SoundLayerFields(TypeBuilder<SoundLayer>& t) {
  t.Field("wave", &SoundLayer::wave)
      .Field("start", &SoundLayer::start, 0.0f, 60.0f)
      .Field("duration", &SoundLayer::duration, 0.0f, 60.0f)
      .Field("gain", &SoundLayer::gain, -100.0f, 100.0f)
      .Field("frequency", &SoundLayer::frequency, 0.0f, 100000.0f)
      .Field("frequencyEnd", &SoundLayer::frequencyEnd, 0.0f, 100000.0f)
      .Field("slideTime", &SoundLayer::slideTime, 0.0f, 60.0f)
      .Field("duty", &SoundLayer::duty)
      .Field("noise", &SoundLayer::noise)
      .Field("detune", &SoundLayer::detune)
      .Field("attack", &SoundLayer::attack, 0.0f, 60.0f)
      .Field("decay", &SoundLayer::decay, 0.0f, 60.0f)
      .Field("sustain", &SoundLayer::sustain)
      .Field("release", &SoundLayer::release, 0.0f, 60.0f)
      .Field("vibratoDepth", &SoundLayer::vibratoDepth)
      .Field("vibratoRate", &SoundLayer::vibratoRate, 0.0f, 10000.0f)
      .Field("tremoloDepth", &SoundLayer::tremoloDepth)
      .Field("tremoloRate", &SoundLayer::tremoloRate, 0.0f, 10000.0f)
      .Field("filter", &SoundLayer::filter)
      .Field("cutoff", &SoundLayer::cutoff, 0.0f, 100000.0f)
      .Field("cutoffEnd", &SoundLayer::cutoffEnd, 0.0f, 100000.0f)
      .Field("resonance", &SoundLayer::resonance)
      .Field("highpass", &SoundLayer::highpass)
      .Field("formants", &SoundLayer::formants)
      .Field("drive", &SoundLayer::drive)
      .Field("repeat", &SoundLayer::repeat, 0, 1000)
      .Field("interval", &SoundLayer::interval, 0.0f, 60.0f)
      .Field("pitchStep", &SoundLayer::pitchStep)
      .Field("gainStep", &SoundLayer::gainStep)
      .Field("jitter", &SoundLayer::jitter);
}

/// Small, fast and the same everywhere: noise must not change between machines.
struct Noise {
  uint32_t state;
  // The multiplication spreads neighbouring seeds far apart. A state of 0 has to be replaced,
  // because shifts and exclusive-ors would keep it at 0 for good.
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
    if (state == 0) state = 0x12345678u;
  }
  // Bipolar uses the top 24 bits of this, as many as a float holds exactly: 0 becomes -1, 8388608
  // becomes 0, and 1 itself is never reached.
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  /// -1..1
  float Bipolar() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
};

/// Softens the corners of saw and square waves (band-limited steps), so high notes do not alias.
float PolyBlep(float t, float dt) {
  // `t` is the phase since an upward jump and `dt` the phase covered by one sample. The correction
  // climbs from 0 to 1 in the last sample before the jump and from -1 to 0 in the first one after
  // it, so the step becomes a ramp. Callers subtract it for a downward jump. With `dt` 0 neither
  // branch is taken and nothing is divided.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

struct Oscillator {
  float phase = 0.0f;
  float held = 0.0f;  // StepNoise's current value

  float Next(SoundLayer::Wave wave, float frequency, float duty, int sampleRate, Noise& noise) {
    // Half a period per sample is the highest pitch the rate can carry. It also keeps the phase
    // below 1 after a single subtraction further down.
    const float dt = std::min(frequency / static_cast<float>(sampleRate), 0.5f);
    float v = 0.0f;
    switch (wave) {
      case SoundLayer::Wave::Sine: v = std::sin(TWO_PI * phase); break;
      case SoundLayer::Wave::Triangle: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
      case SoundLayer::Wave::Saw: v = 2.0f * phase - 1.0f - PolyBlep(phase, dt); break;
      case SoundLayer::Wave::Square: {
        // A pulse narrower than half the period sits off centre: take its mean out.
        v = (phase < duty ? 1.0f : -1.0f) - (2.0f * duty - 1.0f);
        v += PolyBlep(phase, dt);
        // Phase since the falling edge at `duty`, wrapped into one period: with duty 0.25, phase
        // 0.3 gives 1.05 and then 0.05.
        float t = phase + 1.0f - duty;
        if (t >= 1.0f) t -= 1.0f;
        v -= PolyBlep(t, dt);
        break;
      }
      case SoundLayer::Wave::Noise: v = noise.Bipolar(); break;
      case SoundLayer::Wave::StepNoise: v = held; break;
    }
    phase += dt;
    if (phase >= 1.0f) {
      phase -= 1.0f;
      // A new value is drawn at each wrap, so StepNoise gives 0 for its whole first period.
      if (wave == SoundLayer::Wave::StepNoise) held = noise.Bipolar();
    }
    return v;
  }
};

/// Resonant state-variable filter (trapezoidal integration: stable at any cutoff, cheap to sweep).
struct Svf {
  float ic1 = 0.0f, ic2 = 0.0f;
  float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;

  // Sets only the coefficients and leaves the state alone, so a sweep can call it in mid-sound
  // without a click. The cutoff stays below half the sample rate, where the tangent would run off
  // to infinity: at most 19845 Hz at 44100.
  void Set(float cutoff, float q, int sampleRate) {
    const float fc = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(sampleRate));
    const float g = std::tan(std::numbers::pi_v<float> * fc / static_cast<float>(sampleRate));
    k = 1.0f / std::max(q, 0.1f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  /// Returns low, writes band (unity peak) and high.
  float Process(float v0, float& band, float& high) {
    // The outputs are computed from the old state before it is updated. Low, band and high always
    // add up to the input.
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    band = k * v1;
    high = v0 - k * v1 - v2;
    return v2;
  }
};

/// The envelope, sample by sample: a linear rise, an exponential fall to the sustain level (about 1% above
/// it once `decay` has passed), and a raised-cosine fade to silence over the last `release` seconds.
class Envelope {
 public:
  Envelope(const SoundLayer& l, float duration, int sampleRate) {
    const float rate = static_cast<float>(sampleRate);
    attackSamples_ = std::max(1.0f, std::max(l.attack, 0.001f) * rate);
    // With neither decay nor sustain given, the sound holds full level until its release instead
    // of dropping to silence after the attack.
    sustain_ = l.decay > 0.0f || l.sustain > 0.0f ? l.sustain : 1.0f;
    // exp(-4.6) is about 0.01: a decay of 0.1 s at 44100 Hz shrinks the rest to 1% in 4410
    // samples.
    fall_ = l.decay > 0.0f ? std::exp(-4.6f / (l.decay * rate)) : 0.0f;
    releaseSamples_ = std::max(1.0f, std::clamp(l.release, 0.001f, duration) * rate);
    totalSamples_ = duration * rate;
  }

  // Must be called once for each sample, as the position is counted here. The release multiplies
  // whatever level is reached, so it may overlap the attack or the decay in a short sound.
  float Next() {
    const float i = static_cast<float>(index_++);
    float level;
    if (i < attackSamples_) {
      level = i / attackSamples_;
    } else {
      level = sustain_ + (1.0f - sustain_) * above_;
      above_ *= fall_;
    }
    const float untilEnd = totalSamples_ - i;
    if (untilEnd < releaseSamples_) {
      const float r = std::max(untilEnd, 0.0f) / releaseSamples_;  // 1 -> 0
      level *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * r);
    }
    return level;
  }

 private:
  float attackSamples_, sustain_, fall_, releaseSamples_, totalSamples_;
  float above_ = 1.0f;  // share of the way above the sustain level still to fall
  int64_t index_ = 0;
};

/// tanh, close enough for saturation and far cheaper.
float SoftClip(float x) {
  // The formula below gives exactly 1 at x = 3 (3 * 36 / 108), so the limits join it without a
  // step.
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Pitch, tremolo and filter sweeps change this often (in samples): far faster than they can be heard to step.
constexpr int CONTROL_SAMPLES = 16;

}  // namespace

// Keeps the calling thread's whole control word for the destructor to put back, so the guard must
// end on the thread it began on. Without SSE it does nothing.
DenormalsAsZero::DenormalsAsZero() {
#ifdef GRONDEL_HAS_MXCSR
  saved_ = _mm_getcsr();
  _mm_setcsr(saved_ | 0x8040);  // flush to zero, denormals are zero
#endif
}

DenormalsAsZero::~DenormalsAsZero() {
#ifdef GRONDEL_HAS_MXCSR
  _mm_setcsr(saved_);
#endif
}

void SoundLayer::Describe(TypeBuilder<SoundLayer>& t) { SoundLayerFields(t); }

void SoundRecipe::Describe(TypeBuilder<SoundRecipe>& t) {
  t.Field("name", &SoundRecipe::name)
      .Field("layers", &SoundRecipe::layers)
      .Field("level", &SoundRecipe::level)
      .Field("length", &SoundRecipe::length, 0.0f, Synthesizer::MAX_SECONDS)
      .Field("loop", &SoundRecipe::loop)
      .Field("seed", &SoundRecipe::seed);
}

void SoundBank::Describe(TypeBuilder<SoundBank>& t) { t.Field("sounds", &SoundBank::sounds); }

// Three onsets 0.25 s apart, starting at 0.1 s and lasting 0.2 s each, end at 0.1 + 0.5 + 0.2 =
// 0.8 s.
double Synthesizer::LayerEnd(const SoundLayer& layer) {
  const int onsets = std::max(layer.repeat, 1);
  return layer.start + (onsets - 1) * static_cast<double>(layer.interval) + layer.duration;
}

// Adds to `out` without clearing it, so layers and notes can overlap. `offset` is the sample where
// the sound's time 0 falls. A positive `durationOverride` replaces the length of each onset, but
// not the interval between them.
void Synthesizer::AddLayer(const SoundLayer& l, std::span<float> out, int sampleRate, int64_t offset,
                           float pitchScale, float gain, float durationOverride, uint32_t seed) {
  Noise noise(seed);
  const float duration = durationOverride > 0.0f ? durationOverride : l.duration;
  if (duration <= 0.0f) return;
  const int onsets = std::max(l.repeat, 1);
  const float rate = static_cast<float>(sampleRate);
  const bool sweeping = l.filter != SoundLayer::Filter::None && l.cutoffEnd > 0.0f;
  const float slideTime = l.slideTime > 0.0f ? l.slideTime : duration;
  // Slides are computed in octaves: 440 to 110 Hz is -2, so halfway through the pitch is 220 Hz. A
  // missing end or start frequency means no slide, which also keeps zeros out of the logarithm.
  const float slideOctaves = l.frequencyEnd > 0.0f && l.frequency > 0.0f ? std::log2(l.frequencyEnd / l.frequency) : 0.0f;
  const float sweepOctaves = sweeping ? std::log2(l.cutoffEnd / std::max(l.cutoff, 1.0f)) : 0.0f;
  const float detuneRatio = std::exp2(l.detune / 1200.0f);
  const int64_t samples = static_cast<int64_t>(std::ceil(duration * rate));

  float onsetPitch = pitchScale;
  float onsetGain = gain * l.gain;
  for (int n = 0; n < onsets; ++n) {
    // Takes a number from the layer's noise only when jitter is on; turning it on therefore
    // changes all the noise that follows.
    const float jitter = l.jitter > 0.0f ? std::exp2(noise.Bipolar() * l.jitter / 12.0f) : 1.0f;
    const float basePitch = l.frequency * onsetPitch * jitter;
    const int64_t first = offset + static_cast<int64_t>(std::llround((l.start + n * l.interval) * rate));

    Oscillator osc, osc2;
    // Starts a quarter period away from the first oscillator, so the two do not begin in step.
    osc2.phase = 0.25f;
    Svf filter, highpass;
    std::vector<Svf> formants(l.formants.size());
    filter.Set(l.cutoff, l.resonance, sampleRate);
    if (l.highpass > 0.0f) highpass.Set(l.highpass, 0.707f, sampleRate);
    for (size_t f = 0; f < formants.size(); ++f) formants[f].Set(l.formants[f], 9.0f, sampleRate);

    Envelope envelope(l, duration, sampleRate);
    // Brings a full-scale input back to 1 after saturation: with drive 2, SoftClip gives 62/63 and
    // this makes up for it.
    const float driveNorm = l.drive > 0.0f ? 1.0f / SoftClip(l.drive) : 1.0f;
    float f = basePitch, tremolo = 1.0f;
    for (int64_t i = 0; i < samples; ++i) {
      const int64_t at = first + i;
      // Advanced before the range test, so a sound that begins ahead of the buffer enters at the
      // level it would have reached by then.
      const float amp = envelope.Next();
      if (at < 0) continue;
      if (at >= static_cast<int64_t>(out.size())) break;

      // The powers, sines and tangents in here are too costly for every sample. At 44100 Hz the
      // values are renewed about every 0.36 ms.
      if (i % CONTROL_SAMPLES == 0) {
        const float t = static_cast<float>(i) / rate;
        f = basePitch;
        if (slideOctaves != 0.0f) f *= std::exp2(slideOctaves * std::min(t / slideTime, 1.0f));
        if (l.vibratoDepth > 0.0f) f *= std::exp2(l.vibratoDepth / 12.0f * std::sin(TWO_PI * l.vibratoRate * t));
        if (l.tremoloDepth > 0.0f) tremolo = 1.0f - l.tremoloDepth * (0.5f - 0.5f * std::cos(TWO_PI * l.tremoloRate * t));
        if (sweeping) filter.Set(l.cutoff * std::exp2(sweepOctaves * t / duration), l.resonance, sampleRate);
      }

      float v = osc.Next(l.wave, f, l.duty, sampleRate, noise);
      // The average of the two keeps the level within that of one. 1200 cents make an octave, so
      // 12 cents raise the pitch by about 0.7%.
      if (l.detune != 0.0f) v = 0.5f * (v + osc2.Next(l.wave, f * detuneRatio, l.duty, sampleRate, noise));
      if (l.noise > 0.0f) v = (1.0f - l.noise) * v + l.noise * noise.Bipolar();

      if (!formants.empty()) {
        float sum = 0.0f, weight = 1.0f, band, high;
        for (Svf& fm : formants) {
          fm.Process(v, band, high);
          sum += weight * band;
          // Three formants are weighted 1, 0.6 and 0.36, so their order in the recipe matters.
          weight *= 0.6f;
        }
        v = sum * 1.5f;
      }
      if (l.filter != SoundLayer::Filter::None) {
        float band, high;
        const float low = filter.Process(v, band, high);
        v = l.filter == SoundLayer::Filter::LowPass ? low : l.filter == SoundLayer::Filter::HighPass ? high : band;
      }
      if (l.highpass > 0.0f) {
        float band, high;
        highpass.Process(v, band, high);
        v = high;
      }
      // Saturates before the envelope is applied, so the grit stays the same while the sound
      // fades.
      if (l.drive > 0.0f) v = SoftClip(l.drive * v) * driveNorm;
      out[static_cast<size_t>(at)] += v * amp * tremolo * onsetGain;
    }
    onsetPitch *= l.pitchStep;
    onsetGain *= l.gainStep;
  }
}

void Synthesizer::FoldLoop(std::vector<float>& pcm, size_t loopLength) {
  if (loopLength == 0 || pcm.size() <= loopLength) {
    pcm.resize(loopLength);
    return;
  }
  // The remainder lets a tail longer than the loop wrap several times: with 10 samples and a loop
  // of 4, samples 4 and 8 both land on 0. A shorter buffer is padded with silence above.
  for (size_t i = loopLength; i < pcm.size(); ++i) pcm[i % loopLength] += pcm[i];
  pcm.resize(loopLength);
}

DcRemover::DcRemover(std::span<const float> pcm, int sampleRate, bool circular)
    // One-pole high-pass at 20 Hz. Around a loop it runs twice and keeps the second pass, which starts from
    // the state the loop's end leaves, so the seam stays closed.
    : r_(1.0f - 2.0f * std::numbers::pi_v<float> * 20.0f / static_cast<float>(sampleRate)),
      previousIn_(circular && !pcm.empty() ? pcm.back() : 0.0f),
      passes_(circular ? 2 : 1) {}

bool DcRemover::Run(std::span<float> pcm, size_t& budget) {
  return sweep_.Run(pcm.size(), passes_, budget, [this, pcm](size_t i, bool last) {
    float& v = pcm[i];
    const float out = v - previousIn_ + r_ * previousOut_;
    previousIn_ = v;
    previousOut_ = out;
    if (last) v = out;
  });
}

void Synthesizer::RemoveDc(std::span<float> pcm, int sampleRate, bool circular) {
  if (pcm.empty()) return;
  DcRemover remover(pcm, sampleRate, circular);
  size_t everything = pcm.size() * 2;
  remover.Run(pcm, everything);
}

float Synthesizer::NormalizingScale(float peak, float level) {
  return peak < 1e-9f ? 1.0f : std::clamp(level, 0.0f, 1.0f) / peak;
}

void Synthesizer::Normalize(std::span<float> pcm, float level) {
  float peak = 0.0f;
  for (const float v : pcm) peak = std::max(peak, std::fabs(v));
  if (peak < 1e-9f) return;
  const float scale = NormalizingScale(peak, level);
  for (float& v : pcm) v *= scale;
}

void Synthesizer::FadeEnds(std::span<float> pcm, int sampleRate, float seconds) {
  // Half the clip at most, so the two fades never overlap; 4 ms are 176 samples at 44100 Hz. An
  // empty or one-sample clip gives 0 and skips the loop.
  const size_t n = std::min(pcm.size() / 2, static_cast<size_t>(seconds * static_cast<float>(sampleRate)));
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    pcm[i] *= g;
    pcm[pcm.size() - 1 - i] *= g;
  }
}

std::vector<float> Synthesizer::Render(const SoundRecipe& recipe, int sampleRate) {
  const DenormalsAsZero fast;
  double end = 0.0;
  for (const SoundLayer& l : recipe.layers) end = std::max(end, LayerEnd(l));
  const double length = recipe.length > 0.0f ? recipe.length : end;
  const size_t clipSamples = static_cast<size_t>(std::llround(length * sampleRate));
  // A loop renders everything, then folds the ringing tail onto its start; a one-off sound is cut at its
  // length.
  const size_t renderSamples = recipe.loop ? std::max(clipSamples, static_cast<size_t>(std::ceil(end * sampleRate))) : clipSamples;
  std::vector<float> pcm(renderSamples, 0.0f);
  uint32_t seed = recipe.seed;
  for (const SoundLayer& l : recipe.layers) {
    AddLayer(l, pcm, sampleRate, 0, 1.0f, 1.0f, 0.0f, seed);
    // Each layer gets its own noise, decided by its place in the list; inserting a layer changes
    // the noise of those after it.
    seed = seed * 747796405u + 2891336453u;
  }
  if (recipe.loop) {
    // Folding comes first because the circular filter needs the finished loop. A loop gets no
    // fade, which would leave a dip at the seam. A one-off sound is faded after the filter, so
    // that its ends really reach 0.
    FoldLoop(pcm, clipSamples);
    RemoveDc(pcm, sampleRate, true);
  } else {
    RemoveDc(pcm, sampleRate, false);
    FadeEnds(pcm, sampleRate, 0.004f);
  }
  // Comes last, since every step before it can change the peak.
  Normalize(pcm, recipe.level);
  return pcm;
}

std::shared_ptr<AudioClip> Synthesizer::MakeClip(const SoundRecipe& recipe, int sampleRate) {
  const std::vector<float> pcm = Render(recipe, sampleRate);
  return AudioClip::FromFloat(sampleRate, 1, pcm);
}

}  // namespace grondel
