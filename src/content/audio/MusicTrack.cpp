// Every start of the program renders the sounds, test and sanitizer builds included: keep this file fast
// there too.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "content/audio/MusicTrack.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "content/audio/Synthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/data/DataError.h"

namespace grondel {

// Turns a written piece of music into seamless mono PCM. Check has to accept a track before it is
// rendered, since the rendering quietly skips names and notes it cannot resolve. For one
// instrument at a time, the sequence is walked, the note text parsed, and each note added to a bus
// by the Synthesizer. What rings past the end is folded onto the start before echo and reverb run
// round the loop. The buses, all of the same length, are then summed and mastered. A bus depends
// only on the track, the instrument's index and the sample rate, so buses can be rendered in any
// order.
void MusicInstrument::Describe(TypeBuilder<MusicInstrument>& t) {
  t.Field("name", &MusicInstrument::name)
      .Field("pitched", &MusicInstrument::pitched)
      .Field("sustained", &MusicInstrument::sustained)
      .Field("gain", &MusicInstrument::gain)
      .Field("layers", &MusicInstrument::layers)
      .Field("echoMix", &MusicInstrument::echoMix)
      .Field("echoSteps", &MusicInstrument::echoSteps, 0, 1024)
      .Field("echoFeedback", &MusicInstrument::echoFeedback)
      .Field("reverbMix", &MusicInstrument::reverbMix);
}

void MusicPart::Describe(TypeBuilder<MusicPart>& t) {
  t.Field("instrument", &MusicPart::instrument).Field("notes", &MusicPart::notes);
}

// At the upper limits given for bars, beatsPerBar and stepsPerBeat, one pattern has 1024 * 64 * 64
// = 4194304 steps, which an int holds easily.
void MusicPattern::Describe(TypeBuilder<MusicPattern>& t) {
  t.Field("name", &MusicPattern::name).Field("bars", &MusicPattern::bars, 1, 1024).Field("parts", &MusicPattern::parts);
}

void MusicTrack::Describe(TypeBuilder<MusicTrack>& t) {
  t.Field("name", &MusicTrack::name)
      .Field("tempo", &MusicTrack::tempo)
      .Field("beatsPerBar", &MusicTrack::beatsPerBar, 1, 64)
      .Field("stepsPerBeat", &MusicTrack::stepsPerBeat, 1, 64)
      .Field("level", &MusicTrack::level)
      .Field("seed", &MusicTrack::seed)
      .Field("startUpStage", &MusicTrack::startUpStage, 0, 100)
      .Field("instruments", &MusicTrack::instruments)
      .Field("patterns", &MusicTrack::patterns)
      .Field("sequence", &MusicTrack::sequence);
}

// An unknown name adds nothing and the first pattern of a name wins, just as in RenderInstrument;
// the two must agree, or notes would land outside the loop. Two bars of 4 beats with 4 steps give
// 32 steps, 4 seconds at tempo 120.
int MusicTrack::TotalSteps() const {
  int steps = 0;
  for (const std::string& name : sequence) {
    for (const MusicPattern& p : patterns) {
      if (p.name == name) {
        steps += p.bars * StepsPerBar();
        break;
      }
    }
  }
  return steps;
}

namespace {

// The pointer leads into the track's own vector, so it holds only while the track's instruments
// stay unchanged.
const MusicInstrument* FindInstrument(const MusicTrack& track, const std::string& name) {
  for (const MusicInstrument& i : track.instruments) {
    if (i.name == name) return &i;
  }
  return nullptr;
}

const MusicPattern* FindPattern(const MusicTrack& track, const std::string& name) {
  for (const MusicPattern& p : track.patterns) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

/// The echoes of a looped bus: e[n] = x[n - d] + feedback × e[n - d]. The delay line runs twice round the
/// loop and the second pass is kept, so the echoes of the last notes ring on at the start.
class CircularEcho {
 public:
  CircularEcho(size_t n, size_t delay, float feedback, float mix)
      : active_(n > 0 && delay > 0 && delay < n && mix > 0.0f), feedback_(std::clamp(feedback, 0.0f, 0.9f)), mix_(mix) {
    if (active_) line_.assign(delay, 0.0f);
  }

  bool Run(std::vector<float>& bus, size_t& budget) {
    if (!active_) return true;
    const bool done = sweep_.Run(bus.size(), 2, budget, [this, &bus](size_t i, bool last) {
      const float echo = line_[at_];
      line_[at_] = bus[i] + feedback_ * echo;
      if (++at_ == line_.size()) at_ = 0;
      if (last) bus[i] += mix_ * echo;
    });
    if (done) std::vector<float>().swap(line_);
    return done;
  }

 private:
  bool active_;
  float feedback_, mix_;
  std::vector<float> line_;
  size_t at_ = 0;
  Sweep sweep_;
};

/// A small room: four damped feedback combs summed into two all-passes. Each filter runs twice round the
/// loop and keeps its second pass, so the tail of the end rings on at the start.
class CircularReverb {
 public:
  CircularReverb(int sampleRate, float mix) : rate_(sampleRate), mix_(mix) {}

  bool Run(std::vector<float>& bus, size_t& budget) {
    if (mix_ <= 0.0f || bus.empty()) return true;
    const size_t n = bus.size();
    if (wet_.empty() && stage_ == 0) {
      // Made when the room starts, not before: the wet copy is as long as the loop.
      const double scale = rate_ / 44100.0;
      wet_.assign(n, 0.0f);
      const int combTunings[] = {1361, 1499, 1637, 1789};  // 31 to 41 ms, no common factors
      for (int c = 0; c < 4; ++c) combs_[c].line.assign(static_cast<size_t>(combTunings[c] * scale), 0.0f);
      const int allPassTunings[] = {347, 113};
      for (int a = 0; a < 2; ++a) allPasses_[a].assign(static_cast<size_t>(allPassTunings[a] * scale), 0.0f);
    }
    for (; stage_ < 4; ++stage_, sweep_ = Sweep{}, at_ = 0) {
      bool done;
      if (stage_ == 0) {
        // The four combs run side by side: the feedback chains are independent, so the processor overlaps
        // them.
        done = sweep_.Run(n, 2, budget, [this, &bus](size_t i, bool last) {
          const float in = bus[i];
          const float sum = combs_[0].Step(in) + combs_[1].Step(in) + combs_[2].Step(in) + combs_[3].Step(in);
          if (last) wet_[i] = 0.25f * sum;
        });
      } else if (stage_ < 3) {
        std::vector<float>& line = allPasses_[stage_ - 1];
        done = sweep_.Run(n, 2, budget, [this, &line](size_t i, bool last) {
          const float in = wet_[i];
          const float delayed = line[at_];
          line[at_] = in + delayed * 0.5f;
          if (++at_ == line.size()) at_ = 0;
          // In place: the second pass reads each input before it writes that sample's output.
          if (last) wet_[i] = delayed - in;
        });
      } else {
        done = sweep_.Run(n, 1, budget, [this, &bus](size_t i, bool) { bus[i] += mix_ * wet_[i]; });
      }
      if (!done) return false;
    }
    std::vector<float>().swap(wet_);
    for (Comb& c : combs_) std::vector<float>().swap(c.line);
    for (std::vector<float>& line : allPasses_) std::vector<float>().swap(line);
    return true;
  }

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float damped = 0.0f;
    float Step(float in) {
      const float out = line[at];
      damped = out * 0.7f + damped * 0.3f;
      line[at] = in + damped * 0.78f;
      if (++at == line.size()) at = 0;
      return out;
    }
  };
  int rate_;
  float mix_;
  std::vector<float> wet_;
  Comb combs_[4];
  std::vector<float> allPasses_[2];
  int stage_ = 0;  // the combs, the two all-passes, the mix into the bus
  size_t at_ = 0;
  Sweep sweep_;
};

}  // namespace

// Accepts a letter in either case, an optional # or b, and one octave digit with an optional
// minus. Real notes lie above 0 Hz, so 0 can stand for "no note".
float MusicSequencer::NoteFrequency(const std::string& name) {
  if (name.size() < 2) return 0.0f;
  static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return 0.0f;
  int semitone = SEMITONES[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= name.size()) return 0.0f;
  int octave = 0;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0.0f;
  octave = (name[i] - '0') * (negative ? -1 : 1);
  // Octaves change at C, so A4 gives (4 + 1) * 12 + 9 = 69, the 440 Hz reference. Accidentals may
  // cross that border: Cb4 has semitone -1 and gives 59, the same as B3.
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0f * std::exp2((static_cast<float>(midi) - 69.0f) / 12.0f);
}

// Walks the text once, with `steps` as the running position. "A3:2 . x!" gives A3 at step 0 for
// two steps, a rest at step 2, an accented hit at step 3, and 4 steps in all. On failure `out` and
// `steps` hold only what came before the bad token and must not be used.
bool MusicSequencer::ParseNotes(const std::string& text, std::vector<MusicNote>& out, int& steps, std::string& error) {
  out.clear();
  steps = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string token = text.substr(pos, end - pos);
    const std::string original = token;
    pos = end;
    if (token == "|") continue;

    MusicNote note;
    note.step = steps;
    if (!token.empty() && (token.back() == '!' || token.back() == '?')) {
      note.velocity = token.back() == '!' ? 1.3f : 0.5f;
      token.pop_back();
    }
    const size_t colon = token.find(':');
    if (colon != std::string::npos) {
      const std::string count = token.substr(colon + 1);
      // At most three digits, so stoi cannot overflow; the longest note is 999 steps.
      if (count.empty() || count.size() > 3 || count.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(count) < 1) {
        error = "bad length in \"" + original + "\" (expected :N with N a whole number of steps)";
        return false;
      }
      note.length = std::stoi(count);
      token = token.substr(0, colon);
      if (!token.empty() && (token.back() == '!' || token.back() == '?')) {  // "x?:6" as well as "x:6?"
        note.velocity = token.back() == '!' ? 1.3f : 0.5f;
        token.pop_back();
      }
    }
    // Counted before the test for a rest, since rests take up time too.
    steps += note.length;
    if (token == ".") continue;  // a rest
    if (token != "x") {
      size_t from = 0;
      // Running up to and including the token's size makes an empty name count: "A3+" and a bare
      // ":4" both end in NoteFrequency of an empty string and are refused.
      while (from <= token.size()) {
        const size_t plus = std::min(token.find('+', from), token.size());
        const std::string name = token.substr(from, plus - from);
        const float f = NoteFrequency(name);
        if (f <= 0.0f) {
          error = "\"" + original + "\" is no note (expected e.g. A4, C#3, Bb2, A3+C4, x or .)";
          return false;
        }
        note.frequencies.push_back(f);
        from = plus + 1;
      }
    }
    out.push_back(std::move(note));
  }
  return true;
}

// Tempo and bar layout come first because the length is computed by dividing by them. Names
// missing from the sequence count as no steps at first and are reported at the end.
void MusicSequencer::Check(const MusicTrack& track, const std::string& file) {
  if (track.tempo < 20.0f || track.tempo > 400.0f) throw DataError(file, "/tempo", "tempo must lie in 20..400 beats a minute");
  if (track.beatsPerBar < 1 || track.stepsPerBeat < 1) throw DataError(file, "/beatsPerBar", "bars need at least one beat of one step");
  // The whole track is rendered into memory: its length is bounded before anything is allocated. Counted
  // in double, since the steps of a long sequence can overflow an int.
  double steps = 0.0;
  for (const std::string& name : track.sequence) {
    for (const MusicPattern& p : track.patterns) {
      if (p.name == name) {
        steps += static_cast<double>(p.bars) * track.StepsPerBar();
        break;
      }
    }
  }
  // 2400 steps at tempo 120 with 4 steps a beat last 2400 * 60 / 480 = 300 seconds.
  const double seconds = steps * 60.0 / (static_cast<double>(track.tempo) * track.stepsPerBeat);
  if (seconds > MAX_TRACK_SECONDS) {
    throw DataError(file, "/sequence", "the track lasts " + std::to_string(static_cast<long long>(seconds)) +
                                           " s; at most " + std::to_string(static_cast<int>(MAX_TRACK_SECONDS)) + " s");
  }
  for (size_t i = 0; i < track.instruments.size(); ++i) {
    const MusicInstrument& in = track.instruments[i];
    const std::string at = "/instruments/" + std::to_string(i);
    if (in.layers.empty()) throw DataError(file, at + "/layers", "an instrument needs at least one layer");
    // Parts find their instrument by name, so with two of the same name the notes would be
    // rendered on both buses.
    for (size_t j = 0; j < i; ++j) {
      if (track.instruments[j].name == in.name) throw DataError(file, at + "/name", "a second instrument named \"" + in.name + "\"");
    }
  }
  for (size_t p = 0; p < track.patterns.size(); ++p) {
    const MusicPattern& pattern = track.patterns[p];
    const std::string at = "/patterns/" + std::to_string(p);
    if (pattern.bars < 1) throw DataError(file, at + "/bars", "a pattern lasts at least one bar");
    const int patternSteps = pattern.bars * track.StepsPerBar();
    for (size_t k = 0; k < pattern.parts.size(); ++k) {
      const MusicPart& part = pattern.parts[k];
      const std::string partAt = at + "/parts/" + std::to_string(k);
      if (!FindInstrument(track, part.instrument)) {
        throw DataError(file, partAt + "/instrument", "no instrument named \"" + part.instrument + "\"");
      }
      std::vector<MusicNote> notes;
      int steps = 0;
      std::string error;
      if (!ParseNotes(part.notes, notes, steps, error)) throw DataError(file, partAt + "/notes", error);
      // Zero steps are caught before the remainder would divide by them. In a pattern of 32 steps
      // a part of 16 plays twice; one of 24 is refused, as its repeat would run into the next
      // pattern.
      if (steps == 0 || patternSteps % steps != 0) {
        throw DataError(file, partAt + "/notes",
                        "the notes last " + std::to_string(steps) + " steps, which does not fill the pattern's " +
                            std::to_string(patternSteps) + " steps by repeating");
      }
    }
  }
  if (track.sequence.empty()) throw DataError(file, "/sequence", "the sequence names no pattern");
  for (size_t s = 0; s < track.sequence.size(); ++s) {
    if (!FindPattern(track, track.sequence[s])) {
      throw DataError(file, "/sequence/" + std::to_string(s), "no pattern named \"" + track.sequence[s] + "\"");
    }
  }
}

// Rounded once, here, so that every bus and the mix have the same length.
size_t MusicSequencer::LoopSamples(const MusicTrack& track, int sampleRate) {
  return static_cast<size_t>(std::llround(track.LoopSeconds() * sampleRate));
}

/// One instrument's part of the loop: every note's layers, folded into the loop, with its echo and room;
/// not normalised.
class TrackRender::Instrument {
 public:
  Instrument(const MusicTrack& track, size_t index, int sampleRate) : rate_(sampleRate) {
    const double stepSeconds = track.StepSeconds();
    loopSamples_ = MusicSequencer::LoopSamples(track, sampleRate);
    instrument_ = &track.instruments[index];
    const MusicInstrument& instrument = *instrument_;

    // How far past its written end a note rings: the longest layer plus its release, after the longest note.
    double ring = 0.0;
    for (const SoundLayer& l : instrument.layers) ring = std::max(ring, Synthesizer::LayerEnd(l) + l.release);
    int longestNote = 1;
    for (const MusicPattern& p : track.patterns) longestNote = std::max(longestNote, p.bars * track.StepsPerBar());
    bus_.assign(loopSamples_ + static_cast<size_t>(std::ceil((ring + longestNote * stepSeconds) * sampleRate)), 0.0f);

    // Every layer of every note, in the order they are added (the seed runs on from one to the next).
    std::vector<MusicNote> notes;
    uint32_t seed = track.seed * 2654435761u + static_cast<uint32_t>(index) * 40503u;
    int stepAt = 0;
    for (const std::string& patternName : track.sequence) {
      const MusicPattern* pattern = FindPattern(track, patternName);
      if (!pattern) continue;
      const int patternSteps = pattern->bars * track.StepsPerBar();
      for (const MusicPart& part : pattern->parts) {
        if (part.instrument != instrument.name) continue;
        int partSteps = 0;
        std::string error;
        if (!MusicSequencer::ParseNotes(part.notes, notes, partSteps, error) || partSteps <= 0) continue;  // Check reports it
        for (int rep = 0; rep * partSteps < patternSteps; ++rep) {
          for (const MusicNote& note : notes) {
            const double startSeconds = (stepAt + rep * partSteps + note.step) * stepSeconds;
            const int64_t offset = static_cast<int64_t>(std::llround(startSeconds * sampleRate));
            const float gain = instrument.gain * note.velocity;
            for (size_t l = 0; l < instrument.layers.size(); ++l) {
              const SoundLayer& layer = instrument.layers[l];
              const float hold = instrument.sustained ? static_cast<float>(note.length * stepSeconds) + layer.release : 0.0f;
              seed = seed * 747796405u + 2891336453u;
              if (!instrument.pitched || note.frequencies.empty()) {
                hits_.push_back({offset, l, 1.0f, gain, hold, seed});
              } else {
                for (const float f : note.frequencies) hits_.push_back({offset, l, f / 440.0f, gain, hold, seed});
              }
            }
          }
        }
      }
      stepAt += patternSteps;
    }
    const size_t delay = static_cast<size_t>(std::llround(instrument.echoSteps * stepSeconds * sampleRate));
    echo_.emplace(loopSamples_, delay, instrument.echoFeedback, instrument.echoMix);
    reverb_.emplace(sampleRate, instrument.reverbMix);
  }

  /// True once the bus is whole.
  bool Step(size_t& budget) {
    const DenormalsAsZero fast;
    while (next_ < hits_.size()) {
      if (budget == 0) return false;
      const Hit& h = hits_[next_++];
      const SoundLayer& layer = instrument_->layers[h.layer];
      Synthesizer::AddLayer(layer, bus_, rate_, h.offset, h.pitchScale, h.gain, h.hold, h.seed);
      const float seconds = h.hold > 0.0f ? h.hold : layer.duration;
      const size_t samples = static_cast<size_t>(std::max(seconds, 0.0f) * static_cast<float>(rate_)) *
                             static_cast<size_t>(std::max(layer.repeat, 1));
      budget -= std::min(budget, std::max<size_t>(samples, 1));
    }
    if (!folded_) {
      std::vector<Hit>().swap(hits_);
      Synthesizer::FoldLoop(bus_, loopSamples_);
      folded_ = true;
    }
    return echo_->Run(bus_, budget) && reverb_->Run(bus_, budget);
  }

  const std::vector<float>& Bus() const { return bus_; }

 private:
  struct Hit {
    int64_t offset;
    size_t layer;
    float pitchScale, gain, hold;
    uint32_t seed;
  };
  int rate_;
  size_t loopSamples_ = 0;
  const MusicInstrument* instrument_ = nullptr;
  std::vector<float> bus_;
  std::vector<Hit> hits_;
  size_t next_ = 0;
  bool folded_ = false;
  std::optional<CircularEcho> echo_;
  std::optional<CircularReverb> reverb_;
};

TrackRender::TrackRender(const MusicTrack& track, int sampleRate)
    : track_(&track), rate_(sampleRate), mix_(MusicSequencer::LoopSamples(track, sampleRate), 0.0f) {}

TrackRender::~TrackRender() = default;

bool TrackRender::Step(size_t budget) {
  // Each instrument's bus is added to the mix in instrument order, and freed: only one is ever held.
  while (instrument_ < track_->instruments.size()) {
    if (!current_) {
      if (budget == 0) return false;
      current_ = std::make_unique<Instrument>(*track_, instrument_, rate_);
      added_ = Sweep{};
    }
    if (!current_->Step(budget)) return false;
    const std::vector<float>& bus = current_->Bus();
    const size_t n = std::min(mix_.size(), bus.size());
    if (!added_.Run(n, 1, budget, [this, &bus](size_t i, bool) { mix_[i] += bus[i]; })) return false;
    current_.reset();
    ++instrument_;
  }
  // Mastering: the DC taken out round the loop, then the peak brought to the track's level.
  if (!dc_) dc_.emplace(mix_, rate_, true);
  if (!dc_->Run(mix_, budget)) return false;
  if (!peaked_) {
    if (!peakSweep_.Run(mix_.size(), 1, budget, [this](size_t i, bool) { peak_ = std::max(peak_, std::fabs(mix_[i])); })) {
      return false;
    }
    peaked_ = true;
    scale_ = Synthesizer::NormalizingScale(peak_, track_->level);
  }
  if (scale_ == 1.0f) return true;
  return scaleSweep_.Run(mix_.size(), 1, budget, [this](size_t i, bool) { mix_[i] *= scale_; });
}

std::vector<float> TrackRender::TakePcm() { return std::move(mix_); }

std::vector<float> MusicSequencer::Render(const MusicTrack& track, int sampleRate) {
  TrackRender render(track, sampleRate);
  while (!render.Step(std::numeric_limits<size_t>::max())) {
  }
  return render.TakePcm();
}

std::shared_ptr<AudioClip> MusicSequencer::MakeClip(const MusicTrack& track, int sampleRate) {
  const std::vector<float> pcm = Render(track, sampleRate);
  return AudioClip::FromFloat(sampleRate, 1, pcm);
}

}  // namespace grondel
