// Every start of the program renders the sounds, test and sanitizer builds included: keep this file fast
// there too.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "content/audio/MusicTrack.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/audio/Synthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/data/DataError.h"

namespace grondel {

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
      .Field("instruments", &MusicTrack::instruments)
      .Field("patterns", &MusicTrack::patterns)
      .Field("sequence", &MusicTrack::sequence);
}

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
void AddCircularEcho(std::vector<float>& bus, size_t delay, float feedback, float mix) {
  const size_t n = bus.size();
  if (n == 0 || delay == 0 || delay >= n || mix <= 0.0f) return;
  feedback = std::clamp(feedback, 0.0f, 0.9f);
  std::vector<float> line(delay, 0.0f);
  size_t at = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      const float echo = line[at];
      line[at] = bus[i] + feedback * echo;
      if (++at == delay) at = 0;
      if (pass == 1) bus[i] += mix * echo;
    }
  }
}

/// A small room: four damped feedback combs summed into two all-passes. Each filter runs twice round the
/// loop and keeps its second pass, so the tail of the end rings on at the start.
void AddCircularReverb(std::vector<float>& bus, int sampleRate, float mix) {
  if (mix <= 0.0f || bus.empty()) return;
  const double scale = sampleRate / 44100.0;
  const size_t n = bus.size();
  std::vector<float> wet(n, 0.0f);
  // The four combs run side by side, their state in locals: the feedback chains are independent, so the
  // processor overlaps them.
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
  Comb c0{std::vector<float>(static_cast<size_t>(1361 * scale), 0.0f)};  // 31 to 41 ms, no common factors
  Comb c1{std::vector<float>(static_cast<size_t>(1499 * scale), 0.0f)};
  Comb c2{std::vector<float>(static_cast<size_t>(1637 * scale), 0.0f)};
  Comb c3{std::vector<float>(static_cast<size_t>(1789 * scale), 0.0f)};
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      const float in = bus[i];
      const float sum = c0.Step(in) + c1.Step(in) + c2.Step(in) + c3.Step(in);
      if (pass == 1) wet[i] = 0.25f * sum;
    }
  }
  for (const int tuning : {347, 113}) {
    std::vector<float> line(static_cast<size_t>(tuning * scale), 0.0f);
    size_t at = 0;
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        const float in = wet[i];
        const float delayed = line[at];
        line[at] = in + delayed * 0.5f;
        if (++at == line.size()) at = 0;
        // In place: the second pass reads each input before it writes that sample's output.
        if (pass == 1) wet[i] = delayed - in;
      }
    }
  }
  for (size_t i = 0; i < n; ++i) bus[i] += mix * wet[i];
}

}  // namespace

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
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0f * std::exp2((static_cast<float>(midi) - 69.0f) / 12.0f);
}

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
    steps += note.length;
    if (token == ".") continue;  // a rest
    if (token != "x") {
      size_t from = 0;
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
  const double seconds = steps * 60.0 / (static_cast<double>(track.tempo) * track.stepsPerBeat);
  if (seconds > MAX_TRACK_SECONDS) {
    throw DataError(file, "/sequence", "the track lasts " + std::to_string(static_cast<long long>(seconds)) +
                                           " s; at most " + std::to_string(static_cast<int>(MAX_TRACK_SECONDS)) + " s");
  }
  for (size_t i = 0; i < track.instruments.size(); ++i) {
    const MusicInstrument& in = track.instruments[i];
    const std::string at = "/instruments/" + std::to_string(i);
    if (in.layers.empty()) throw DataError(file, at + "/layers", "an instrument needs at least one layer");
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

size_t MusicSequencer::LoopSamples(const MusicTrack& track, int sampleRate) {
  return static_cast<size_t>(std::llround(track.LoopSeconds() * sampleRate));
}

std::vector<float> MusicSequencer::RenderInstrument(const MusicTrack& track, size_t index, int sampleRate) {
  const DenormalsAsZero fast;
  const double stepSeconds = track.StepSeconds();
  const size_t loopSamples = LoopSamples(track, sampleRate);
  if (loopSamples == 0 || index >= track.instruments.size()) return std::vector<float>(loopSamples, 0.0f);
  const MusicInstrument& instrument = track.instruments[index];

  // How far past its written end a note rings: the longest layer plus its release, after the longest note.
  double ring = 0.0;
  for (const SoundLayer& l : instrument.layers) ring = std::max(ring, Synthesizer::LayerEnd(l) + l.release);
  int longestNote = 1;
  for (const MusicPattern& p : track.patterns) longestNote = std::max(longestNote, p.bars * track.StepsPerBar());
  const size_t renderSamples = loopSamples + static_cast<size_t>(std::ceil((ring + longestNote * stepSeconds) * sampleRate));

  std::vector<float> bus(renderSamples, 0.0f);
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
      if (!ParseNotes(part.notes, notes, partSteps, error) || partSteps <= 0) continue;  // Check reports it
      for (int rep = 0; rep * partSteps < patternSteps; ++rep) {
        for (const MusicNote& note : notes) {
          const double startSeconds = (stepAt + rep * partSteps + note.step) * stepSeconds;
          const int64_t offset = static_cast<int64_t>(std::llround(startSeconds * sampleRate));
          const float gain = instrument.gain * note.velocity;
          for (const SoundLayer& layer : instrument.layers) {
            const float hold = instrument.sustained ? static_cast<float>(note.length * stepSeconds) + layer.release : 0.0f;
            seed = seed * 747796405u + 2891336453u;
            if (!instrument.pitched || note.frequencies.empty()) {
              Synthesizer::AddLayer(layer, bus, sampleRate, offset, 1.0f, gain, hold, seed);
            } else {
              for (const float f : note.frequencies) {
                Synthesizer::AddLayer(layer, bus, sampleRate, offset, f / 440.0f, gain, hold, seed);
              }
            }
          }
        }
      }
    }
    stepAt += patternSteps;
  }
  Synthesizer::FoldLoop(bus, loopSamples);
  const size_t delay = static_cast<size_t>(std::llround(instrument.echoSteps * stepSeconds * sampleRate));
  AddCircularEcho(bus, delay, instrument.echoFeedback, instrument.echoMix);
  AddCircularReverb(bus, sampleRate, instrument.reverbMix);
  return bus;
}

std::vector<float> MusicSequencer::Mix(const MusicTrack& track, const std::vector<std::vector<float>>& buses, int sampleRate) {
  std::vector<float> mix(LoopSamples(track, sampleRate), 0.0f);
  for (const std::vector<float>& bus : buses) AddBus(mix, bus);
  Master(track, mix, sampleRate);
  return mix;
}

void MusicSequencer::AddBus(std::vector<float>& mix, const std::vector<float>& bus) {
  for (size_t i = 0; i < mix.size() && i < bus.size(); ++i) mix[i] += bus[i];
}

void MusicSequencer::Master(const MusicTrack& track, std::vector<float>& mix, int sampleRate) {
  Synthesizer::RemoveDc(mix, sampleRate, true);
  Synthesizer::Normalize(mix, track.level);
}

std::vector<float> MusicSequencer::Render(const MusicTrack& track, int sampleRate) {
  std::vector<std::vector<float>> buses;
  for (size_t i = 0; i < track.instruments.size(); ++i) buses.push_back(RenderInstrument(track, i, sampleRate));
  return Mix(track, buses, sampleRate);
}

std::shared_ptr<AudioClip> MusicSequencer::MakeClip(const MusicTrack& track, int sampleRate) {
  const std::vector<float> pcm = Render(track, sampleRate);
  return AudioClip::FromFloat(sampleRate, 1, pcm);
}

}  // namespace grondel
