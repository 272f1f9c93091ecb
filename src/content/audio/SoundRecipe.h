#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/FieldCodec.h"

namespace grondel {

/// One voice of a synthesized sound: an oscillator or noise, shaped by an envelope, moved by a pitch
/// slide and vibrato, coloured by filters, optionally repeated (footfalls, laughter syllables). Times are
/// seconds, frequencies hertz, gains linear.
struct SoundLayer {
  GRONDEL_RECORD(SoundLayer)

  enum class Wave { Sine, Triangle, Square, Saw, Noise, StepNoise };
  friend constexpr auto EnumNames(Wave*) {
    return std::array{EnumName<Wave>{"Sine", Wave::Sine}, EnumName<Wave>{"Triangle", Wave::Triangle},
                      EnumName<Wave>{"Square", Wave::Square}, EnumName<Wave>{"Saw", Wave::Saw},
                      EnumName<Wave>{"Noise", Wave::Noise}, EnumName<Wave>{"StepNoise", Wave::StepNoise}};
  }
  enum class Filter { None, LowPass, HighPass, BandPass };
  friend constexpr auto EnumNames(Filter*) {
    return std::array{EnumName<Filter>{"None", Filter::None}, EnumName<Filter>{"LowPass", Filter::LowPass},
                      EnumName<Filter>{"HighPass", Filter::HighPass},
                      EnumName<Filter>{"BandPass", Filter::BandPass}};
  }

  Wave wave = Wave::Sine;
  /// Seconds from the start of the sound to the first onset.
  float start = 0.0f;
  /// Length of one onset, release included.
  float duration = 0.2f;
  float gain = 1.0f;

  /// Pitch at the onset; StepNoise draws a new value this many times a second.
  float frequency = 440.0f;
  /// Pitch reached after `slideTime` (0: no slide), moving evenly in octaves.
  float frequencyEnd = 0.0f;
  /// Seconds the slide takes; 0: the whole duration.
  float slideTime = 0.0f;
  /// Square wave: fraction of the period spent high.
  float duty = 0.5f;
  /// Share of white noise mixed into the wave, 0..1.
  float noise = 0.0f;
  /// A second oscillator this many cents above the first (0: none), for a fuller tone.
  float detune = 0.0f;

  /// Envelope: rise to full level, fall to `sustain` (an exponential fall lasting `decay`), hold, and
  /// fade to silence over the last `release` seconds.
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.0f;
  float release = 0.05f;

  /// Vibrato depth in semitones and its rate; tremolo depth 0..1 and its rate.
  float vibratoDepth = 0.0f;
  float vibratoRate = 6.0f;
  float tremoloDepth = 0.0f;
  float tremoloRate = 8.0f;

  /// A resonant filter whose cutoff moves from `cutoff` to `cutoffEnd` (0: stays) over the duration.
  Filter filter = Filter::None;
  float cutoff = 2000.0f;
  float cutoffEnd = 0.0f;
  float resonance = 0.707f;
  /// Removes what lies below this frequency (0: nothing).
  float highpass = 0.0f;
  /// Vowel colour: band-pass peaks summed in parallel (voices, growls), with falling weight.
  std::vector<float> formants;
  /// Soft saturation: 0 clean, 1..8 growing grit.
  float drive = 0.0f;

  /// Onsets: `repeat` of them, `interval` apart, each `pitchStep` times the pitch and `gainStep` times the
  /// gain of the one before, with up to ± `jitter` semitones of random pitch.
  int repeat = 1;
  float interval = 0.25f;
  float pitchStep = 1.0f;
  float gainStep = 1.0f;
  float jitter = 0.0f;
};

/// A named sound effect: layers mixed, then scaled so that the loudest sample reaches `level`.
struct SoundRecipe {
  GRONDEL_RECORD(SoundRecipe)

  std::string name;
  std::vector<SoundLayer> layers;
  /// Peak of the finished clip, 0..1 of full scale.
  float level = 0.7f;
  /// Length of the clip in seconds; 0: until the last layer ends.
  float length = 0.0f;
  /// A looping sound: what rings past `length` is folded back onto the start, so the loop has no seam.
  bool loop = false;
  /// Seed of the noise and the pitch jitter, so a recipe always renders the same clip.
  uint32_t seed = 1;
};

/// A file of recipes.
struct SoundBank {
  GRONDEL_RECORD(SoundBank)
  std::vector<SoundRecipe> sounds;
};

}  // namespace grondel
