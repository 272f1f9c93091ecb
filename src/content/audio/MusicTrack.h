#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/audio/SoundRecipe.h"
#include "content/audio/Synthesizer.h"

namespace grondel {

class AudioClip;

/// An instrument of a track: layers sounded for each of its notes.
struct MusicInstrument {
  GRONDEL_RECORD(MusicInstrument)

  std::string name;
  /// Written as if playing A4 (440 Hz): each note scales the pitch of the layers by its own (filters stay).
  /// Drums are not pitched and sound their layers as written for every hit.
  bool pitched = true;
  /// Each note holds for its written length, then releases; otherwise the layers' own durations apply.
  bool sustained = true;
  float gain = 1.0f;
  std::vector<SoundLayer> layers;
  /// Echo: a copy `echoSteps` steps later at `echoFeedback` of the level, repeating, mixed at `echoMix`.
  float echoMix = 0.0f;
  int echoSteps = 3;
  float echoFeedback = 0.35f;
  /// A small room around the instrument, mixed at this level (0: dry).
  float reverbMix = 0.0f;
};

/// One instrument's notes in a pattern. Tokens separated by spaces, each one step long unless it says
/// otherwise: a note "A3", "C#4", "Bb2" (octave 4 holds A4 = 440 Hz), a chord "A3+C4+E4", "x" for a hit
/// at the instrument's own pitch, "." for a rest. ":N" makes it N steps long; a trailing "!" accents it,
/// "?" plays it softly. "|" marks bars and is ignored. A part shorter than its pattern repeats to fill it.
struct MusicPart {
  GRONDEL_RECORD(MusicPart)
  std::string instrument;
  std::string notes;
};

struct MusicPattern {
  GRONDEL_RECORD(MusicPattern)
  std::string name;
  int bars = 1;
  std::vector<MusicPart> parts;
};

/// A looping piece: patterns played in `sequence` order, rendered once into a clip whose end runs into its
/// start without a seam.
struct MusicTrack {
  GRONDEL_RECORD(MusicTrack)

  std::string name;
  float tempo = 120.0f;  ///< beats per minute
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  /// Peak of the finished clip, 0..1 of full scale.
  float level = 0.6f;
  uint32_t seed = 1;
  /// When the program makes it: 0 before the first scene; 1, 2, ... after start-up, behind the first menu,
  /// in that order (the same order in files). A source asked to play it before then starts once it is made.
  int startUpStage = 0;
  std::vector<MusicInstrument> instruments;
  std::vector<MusicPattern> patterns;
  std::vector<std::string> sequence;

  int StepsPerBar() const { return beatsPerBar * stepsPerBeat; }
  double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
  int TotalSteps() const;
  /// Seconds of one pass through the sequence: the clip's length.
  double LoopSeconds() const { return TotalSteps() * StepSeconds(); }
};

/// A note of a part, after reading.
struct MusicNote {
  int step = 0;       ///< from the start of the part
  int length = 1;     ///< steps
  float velocity = 1.0f;
  std::vector<float> frequencies;  ///< empty for a hit at the instrument's own pitch
};

/// A track rendered in pieces, for work that must not hold a frame up (the web page makes its music between
/// frames): each Step does about `budget` samples of synthesis and filtering, and the finished loop is
/// Render's, sample for sample. Only one instrument's part is held beside the mix. The track must outlive
/// the render.
class TrackRender {
 public:
  TrackRender(const MusicTrack& track, int sampleRate);
  ~TrackRender();

  /// True once the loop is mixed and mastered (and on every later call).
  bool Step(size_t budget);
  /// The finished loop; the render is left empty.
  std::vector<float> TakePcm();
  /// Instruments mixed in so far, for a progress bar.
  size_t InstrumentsDone() const { return instrument_; }

 private:
  class Instrument;
  const MusicTrack* track_;
  int rate_;
  std::vector<float> mix_;
  size_t instrument_ = 0;
  std::unique_ptr<Instrument> current_;
  Sweep added_;
  std::optional<DcRemover> dc_;
  Sweep peakSweep_, scaleSweep_;
  bool peaked_ = false;
  float peak_ = 0.0f, scale_ = 1.0f;
};

class MusicSequencer {
 public:
  /// Reads a part's notes, or explains in `error` why not (and where: the token at fault).
  static bool ParseNotes(const std::string& text, std::vector<MusicNote>& out, int& steps, std::string& error);
  /// The longest track a recipe may describe, in seconds (about 100 MB of samples while it renders).
  static constexpr double MAX_TRACK_SECONDS = 600.0;
  /// The frequency of a note name ("A4" = 440), or 0 when it is none.
  static float NoteFrequency(const std::string& name);
  /// Checks that instruments, patterns and parts fit together; throws DataError naming `file` and the
  /// JSON pointer of the fault.
  static void Check(const MusicTrack& track, const std::string& file);
  /// The loop as mono PCM, normalised to the track's level.
  static std::vector<float> Render(const MusicTrack& track, int sampleRate);
  static size_t LoopSamples(const MusicTrack& track, int sampleRate);
  static std::shared_ptr<AudioClip> MakeClip(const MusicTrack& track, int sampleRate);
};

}  // namespace grondel
