// Recipes become the sounds they describe: length, envelope, pitch, onsets, loops and level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioTestKit.h"
#include "content/audio/Synthesizer.h"

namespace grondel::testing {
namespace {

// Renders small recipes and measures the samples that come out. This function cuts a stretch given
// in seconds, and the tests take its RMS to follow loudness or its zero crossings to find pitch.
// Only the end is clamped to the clip, so the start must lie inside it. Most recipes begin with
// ToneLayer's plain sine and change a few fields, which ties a measured difference to those
// fields.
std::span<const float> Window(const std::vector<float>& pcm, double from, double to) {
  const size_t a = static_cast<size_t>(from * RATE), b = std::min(pcm.size(), static_cast<size_t>(to * RATE));
  return std::span<const float>(pcm).subspan(a, b - a);
}

// The level is flat apart from a 1 ms attack and a 10 ms release, so measurements hold as long as
// they keep clear of the two ends.
SoundLayer ToneLayer(float frequency, float duration) {
  SoundLayer l;
  l.wave = SoundLayer::Wave::Sine;
  l.frequency = frequency;
  l.duration = duration;
  l.attack = 0.001f;
  l.decay = 0.0f;
  l.sustain = 1.0f;
  l.release = 0.01f;
  return l;
}

/// The largest step from one sample to the next inside the clip.
float LargestStep(const std::vector<float>& pcm) {
  // Stays 0 for a clip of fewer than two samples.
  float largest = 0.0f;
  for (size_t i = 1; i < pcm.size(); ++i) largest = std::max(largest, std::fabs(pcm[i] - pcm[i - 1]));
  return largest;
}

TEST(Synthesizer, LengthAndEnvelopeFollowTheRecipe) {
  SoundRecipe r;
  r.level = 0.8f;
  SoundLayer l = ToneLayer(1000.0f, 0.5f);
  l.attack = 0.1f;
  l.release = 0.1f;
  r.layers = {l};
  const std::vector<float> pcm = Synthesizer::Render(r, RATE);
  ASSERT_EQ(pcm.size(), static_cast<size_t>(0.5 * RATE));
  EXPECT_NEAR(*std::max_element(pcm.begin(), pcm.end()), 0.8f, 0.005f);

  // The RMS of a sine is its peak divided by the square root of two, here about 0.566. Dividing by
  // it turns each measurement into a share of full loudness.
  const double full = 0.8 / std::sqrt(2.0);
  struct Point {
    double from, to, share, tolerance;
  };
  // Each ramp window is centred on the middle of its ramp: 0.05 s into the attack, and 0.45 s for
  // the release that runs from 0.4 to 0.5 s.
  const Point envelope[] = {
      {0.000, 0.005, 0.00, 0.05},  // starts from silence
      {0.045, 0.055, 0.50, 0.05},  // halfway up its 0.1 s attack
      {0.150, 0.350, 1.00, 0.01},  // holds
      {0.445, 0.455, 0.50, 0.05},  // halfway down its 0.1 s release
      {0.495, 0.500, 0.00, 0.02},  // ends in silence
  };
  for (const Point& p : envelope) {
    EXPECT_NEAR(Rms(Window(pcm, p.from, p.to)) / full, p.share, p.tolerance) << p.from << " s";
  }
}

TEST(Synthesizer, PitchSlidesAndRepeatedOnsetsLandWhereWritten) {
  SoundRecipe slide;
  SoundLayer l = ToneLayer(200.0f, 0.5f);
  l.frequencyEnd = 800.0f;
  l.slideTime = 0.25f;
  slide.layers = {l};
  const std::vector<float> pcm = Synthesizer::Render(slide, RATE);
  // Only about four cycles fit into these 20 ms and the pitch climbs meanwhile, so the tolerance
  // is wider than for the held note.
  EXPECT_NEAR(ZeroCrossingFrequency(Window(pcm, 0.0, 0.02), RATE), 210.0, 15.0);
  EXPECT_NEAR(ZeroCrossingFrequency(Window(pcm, 0.3, 0.45), RATE), 800.0, 8.0) << "holds the end of its slide";

  SoundRecipe steps;
  SoundLayer beep = ToneLayer(300.0f, 0.1f);
  beep.repeat = 3;
  beep.interval = 0.2f;
  // A factor applied again at each onset: 300, 600, then 1200 Hz.
  beep.pitchStep = 2.0f;
  steps.layers = {beep};
  const std::vector<float> beeps = Synthesizer::Render(steps, RATE);
  // The last onset is at 2 × 0.2 = 0.4 s and lasts 0.1 s. No further interval is added after it.
  ASSERT_EQ(beeps.size(), static_cast<size_t>(0.5 * RATE)) << "ends with the last onset";
  for (int n = 0; n < 3; ++n) {
    const double at = 0.2 * n;
    // Leaving out 10 ms at both ends skips the attack and the release.
    EXPECT_NEAR(ZeroCrossingFrequency(Window(beeps, at + 0.01, at + 0.09), RATE), 300.0 * std::pow(2.0, n), 6.0) << "onset " << n;
    if (n < 2) {
      EXPECT_LT(Rms(Window(beeps, at + 0.11, at + 0.19)), 1e-4) << "silent between onsets";
    }
  }
}

TEST(Synthesizer, ALoopFoldsItsTailOntoItsStart) {
  SoundRecipe r;
  r.loop = true;
  r.length = 0.5f;
  // 101.3 Hz makes 50.65 cycles in 0.5 s, so cutting the hum there would leave a jump. Its 0.12 s
  // past the loop's end equal its attack and release, so the folded tail fades out while the start
  // fades in.
  SoundLayer hum = ToneLayer(101.3f, 0.62f);  // not a whole number of cycles in the loop
  hum.attack = 0.12f;
  hum.release = 0.12f;
  SoundLayer hiss;
  hiss.wave = SoundLayer::Wave::Noise;
  hiss.filter = SoundLayer::Filter::LowPass;
  hiss.cutoff = 800.0f;
  hiss.start = 0.3f;
  hiss.duration = 0.4f;  // rings 0.2 s past the end
  r.layers = {hum, hiss};
  const std::vector<float> pcm = Synthesizer::Render(r, RATE);
  ASSERT_EQ(pcm.size(), static_cast<size_t>(0.5 * RATE));
  // In these 10 ms the hum has climbed at most a twelfth of its attack and the hiss doesn't start
  // before 0.3 s, so nearly all that is measured is the folded tail.
  EXPECT_GT(Rms(Window(pcm, 0.0, 0.01)), 0.05) << "the start carries the end's sound on";
  EXPECT_LE(std::fabs(pcm.front() - pcm.back()), LargestStep(pcm)) << "no jump where the loop closes";
}

TEST(Synthesizer, TheLoudestSampleMeetsTheLevelAndNeverClips) {
  // The two layers add up to a peak of about 2.0, so the mix has to be scaled to meet each level.
  // A level of 1.5 is held at 1.0, the most a sample can carry.
  for (const float level : {0.3f, 1.0f, 1.5f}) {
    SoundRecipe r;
    r.level = level;
    SoundLayer a = ToneLayer(440.0f, 0.2f), b = ToneLayer(440.0f, 0.2f);  // two in phase: twice as loud
    r.layers = {a, b};
    const std::vector<float> pcm = Synthesizer::Render(r, RATE);
    float peak = 0.0f;
    for (const float v : pcm) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, std::min(level, 1.0f), 0.002f) << "level " << level;
  }
}

TEST(Synthesizer, ARecipeAlwaysRendersTheSameSound_ItsSeedChangesTheNoise) {
  SoundRecipe r;
  SoundLayer noise;
  noise.wave = SoundLayer::Wave::Noise;
  noise.jitter = 2.0f;
  noise.repeat = 3;
  r.layers = {noise, ToneLayer(200.0f, 0.3f)};
  const auto first = Synthesizer::Render(r, RATE);
  // Compares sample by sample with no tolerance, so the random parts must follow from the recipe
  // alone, with nothing carried over from one render to the next.
  EXPECT_EQ(first, Synthesizer::Render(r, RATE));
  r.seed = 2;
  EXPECT_NE(first, Synthesizer::Render(r, RATE));
}

}  // namespace
}  // namespace grondel::testing
