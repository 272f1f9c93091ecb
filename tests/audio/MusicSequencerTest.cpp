// Note patterns become looping tracks: notes read as written, land on their steps, and the loop closes
// without a seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "audio/AudioTestKit.h"
#include "content/audio/MusicTrack.h"
#include "platform/data/DataError.h"

namespace grondel::testing {
namespace {

// Follows music from written notes to looping samples: note names become frequencies, a line of
// tokens becomes notes on steps, and a whole track is checked and rendered. The later tests start
// from the small track that ClickTrack builds and change what they need. Rendered sound is judged
// by the RMS or pitch of short windows, placed by working out when each step begins.
TEST(MusicSequencer, NoteNamesGiveEqualTemperedFrequencies) {
  // A frequency of 0 is the answer for a name that can't be read, such as one without an octave or
  // with a two-digit one. Lower case is accepted, and E-1 shows that the minus sign belongs to the
  // octave.
  const std::pair<const char*, float> notes[] = {
      {"A4", 440.0f}, {"A3", 220.0f}, {"C4", 261.63f}, {"C#4", 277.18f}, {"Bb2", 116.54f}, {"E-1", 10.30f},
      {"H4", 0.0f},   {"A", 0.0f},    {"A44", 0.0f},   {"x", 0.0f},      {"c4", 261.63f},
  };
  for (const auto& [name, frequency] : notes) EXPECT_NEAR(MusicSequencer::NoteFrequency(name), frequency, 0.01f) << name;
}

TEST(MusicSequencer, ReadsNotesRestsChordsLengthsAndAccents) {
  std::vector<MusicNote> notes;
  int steps = 0;
  std::string error;
  ASSERT_TRUE(MusicSequencer::ParseNotes("A4 . C5:2 | x! A3+C4+E4:4? .:3", notes, steps, error)) << error;
  // Lengths add up as 1 + 1 + 2 for the first three tokens, nothing for the bar line, then 1 + 4 +
  // 3, which makes 12.
  EXPECT_EQ(steps, 12);
  // Rests move the position on but leave no note behind, so seven tokens besides the bar line give
  // four notes, and C5 lands on step 2.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].step, 0);
  EXPECT_EQ(notes[1].step, 2);
  EXPECT_EQ(notes[1].length, 2);
  EXPECT_TRUE(notes[2].frequencies.empty()) << "x sounds the instrument's own pitch";
  EXPECT_GT(notes[2].velocity, 1.0f);
  EXPECT_EQ(notes[3].frequencies.size(), 3u);
  EXPECT_EQ(notes[3].length, 4);
  EXPECT_LT(notes[3].velocity, 1.0f);

  for (const char* bad : {"A4:0", "Q4", "A4:x", "A3+", "A4::2"}) {
    // A good note comes first, so the message has to pick out the faulty token and not just repeat
    // the start of the line.
    EXPECT_FALSE(MusicSequencer::ParseNotes(std::string("C4 ") + bad, notes, steps, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << "the message names the token: " << error;
  }
}

/// One bar at 120 beats a minute (16 steps of 0.125 s) with a click instrument.
MusicTrack ClickTrack(const std::string& notes) {
  MusicTrack t;
  t.name = "test";
  t.tempo = 120.0f;
  MusicInstrument click;
  click.name = "click";
  // The click keeps its layer's own duration however many steps the note is written for. The ring
  // past the loop's end in a later test depends on this.
  click.sustained = false;
  SoundLayer l;
  l.wave = SoundLayer::Wave::Sine;
  l.frequency = 440.0f;
  l.duration = 0.1f;
  l.attack = 0.001f;
  // No decay and a full sustain keep the level flat between the short attack and release, so a
  // window anywhere in between measures the same loudness.
  l.decay = 0.0f;
  l.sustain = 1.0f;
  l.release = 0.01f;
  click.layers = {l};
  t.instruments = {click};
  MusicPattern p;
  p.name = "bar";
  p.parts = {MusicPart{"click", notes}};
  t.patterns = {p};
  t.sequence = {"bar", "bar"};
  return t;
}

TEST(MusicSequencer, NotesLandOnTheirStepsAndTheLoopLastsItsBars) {
  const MusicTrack track = ClickTrack(". . . . A5 . . . . . . . . . . .");
  MusicSequencer::Check(track, "test");
  const std::vector<float> pcm = MusicSequencer::Render(track, RATE);
  ASSERT_EQ(pcm.size(), static_cast<size_t>(2 * 2.0 * RATE)) << "two bars of two seconds";
  for (const double bar : {0.0, 2.0}) {
    // Cuts 10 ms, or 441 samples. The window at 0.49 s ends exactly where step 4 begins (4 × 0.125
    // s = 0.5 s), so an onset that came early would break its silence.
    const auto at = [&](double s) { return std::span<const float>(pcm).subspan(static_cast<size_t>((bar + s) * RATE), RATE / 100); };
    EXPECT_LT(Rms(at(0.49)), 1e-4) << "silent before step 4";
    EXPECT_GT(Rms(at(0.51)), 0.1) << "sounding from step 4 (0.5 s)";
    // 50 ms hold 44 cycles of 880 Hz and end before the 0.1 s click does. The result is the
    // written A5, not the 440 Hz set in the layer.
    EXPECT_NEAR(ZeroCrossingFrequency(std::span<const float>(pcm).subspan(static_cast<size_t>((bar + 0.51) * RATE), RATE / 20), RATE), 880.0, 10.0);
  }
}

TEST(MusicSequencer, TheLastNotesRingOnIntoTheStartWithoutASeam) {
  MusicTrack track = ClickTrack(". . . . . . . . . . . . . . . A4");
  track.instruments[0].layers[0].duration = 0.3f;  // rings 0.175 s past the end
  track.instruments[0].echoMix = 0.5f;
  // Four steps are 0.5 s. The first bar's note sounds from 1.875 to 2.175 s and its echo from
  // 2.375 to 2.675 s, so the window at 2.40 s hears the echo alone.
  track.instruments[0].echoSteps = 4;
  const std::vector<float> pcm = MusicSequencer::Render(track, RATE);
  const auto window = [&](double s) { return std::span<const float>(pcm).subspan(static_cast<size_t>(s * RATE), RATE / 100); };
  EXPECT_GT(Rms(window(0.05)), 0.1) << "the note from the end sounds on at the start";
  EXPECT_GT(Rms(window(2.40)), 0.02) << "its echo four steps later";
  float largest = 0.0f;
  for (size_t i = 1; i < pcm.size(); ++i) largest = std::max(largest, std::fabs(pcm[i] - pcm[i - 1]));
  EXPECT_LE(std::fabs(pcm.front() - pcm.back()), largest);
}

TEST(MusicSequencer, BrokenTracksAreReportedWithTheirPlace) {
  struct Case {
    const char* what;
    std::function<void(MusicTrack&)> breakIt;
    const char* pointer;
  };
  // Every edit breaks one thing. "A4 . ." fills only 3 of the bar's 16 steps, and the unknown
  // pattern is reported at index 2 because the track already lists two.
  const Case cases[] = {
      {"unknown instrument", [](MusicTrack& t) { t.patterns[0].parts[0].instrument = "tuba"; }, "/patterns/0/parts/0/instrument"},
      {"bad note", [](MusicTrack& t) { t.patterns[0].parts[0].notes = "A4 Z9"; }, "/patterns/0/parts/0/notes"},
      {"part not filling its pattern", [](MusicTrack& t) { t.patterns[0].parts[0].notes = "A4 . ."; }, "/patterns/0/parts/0/notes"},
      {"unknown pattern", [](MusicTrack& t) { t.sequence.push_back("chorus"); }, "/sequence/2"},
      {"empty sequence", [](MusicTrack& t) { t.sequence.clear(); }, "/sequence"},
      {"silent instrument", [](MusicTrack& t) { t.instruments[0].layers.clear(); }, "/instruments/0/layers"},
  };
  for (const Case& c : cases) {
    // One note of 16 steps fills the bar exactly, so the track has no fault of its own before the
    // edit.
    MusicTrack track = ClickTrack("A4:16");
    c.breakIt(track);
    try {
      MusicSequencer::Check(track, "music/test.json");
      ADD_FAILURE() << c.what << " passed the check";
    } catch (const DataError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer) << c.what;
      EXPECT_EQ(e.File(), "music/test.json");
    }
  }
}

TEST(MusicSequencer, ATrackMadeInPiecesIsItsWholeRenderSampleForSample) {
  // Every stage a piece can stop in: chords of a sustained instrument with an echo and a room, drums
  // without pitch, a rest-only part, and the mastering.
  MusicTrack track = ClickTrack("A4+C5:3 . x! . E4:2? .:2 A3:6");
  track.instruments[0].echoMix = 0.4f;
  track.instruments[0].echoSteps = 3;
  track.instruments[0].reverbMix = 0.3f;
  track.instruments[0].sustained = true;
  MusicInstrument drum = track.instruments[0];
  drum.name = "drum";
  drum.pitched = false;
  drum.sustained = false;
  drum.echoMix = 0.0f;
  drum.layers[0].wave = SoundLayer::Wave::Noise;
  drum.layers[0].filter = SoundLayer::Filter::BandPass;
  drum.layers[0].cutoff = 1800.0f;
  track.instruments.push_back(drum);
  track.patterns[0].parts.push_back(MusicPart{"drum", "x . . x x . x ."});
  const std::vector<float> whole = MusicSequencer::Render(track, RATE);
  ASSERT_EQ(whole.size(), MusicSequencer::LoopSamples(track, RATE));

  for (const size_t budget : {size_t{1}, size_t{777}, size_t{1} << 15, std::numeric_limits<size_t>::max()}) {
    TrackRender render(track, RATE);
    int steps = 0;
    while (!render.Step(budget)) ++steps;
    EXPECT_TRUE(render.Step(budget)) << "a finished render stays finished";
    const std::vector<float> pieces = render.TakePcm();
    ASSERT_EQ(pieces.size(), whole.size()) << budget;
    EXPECT_EQ(std::memcmp(pieces.data(), whole.data(), whole.size() * sizeof(float)), 0) << "in pieces of " << budget;
    if (budget == 777) {
      EXPECT_GT(steps, 100) << "small budgets make small pieces";
    }
  }

  MusicTrack empty = track;
  empty.instruments.clear();
  empty.patterns[0].parts.clear();
  TrackRender silence(empty, RATE);
  while (!silence.Step(1000)) {
  }
  const std::vector<float> quiet = silence.TakePcm();
  EXPECT_EQ(quiet.size(), MusicSequencer::LoopSamples(empty, RATE)) << "a track without instruments is silence of its loop";
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float v) { return v == 0.0f; }));
}

}  // namespace
}  // namespace grondel::testing
