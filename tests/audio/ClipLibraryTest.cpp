// The game's own sounds: every one the game plays exists, is clean and sensibly loud, loops close without
// a seam, and --render-audio's files are whole WAVs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "audio/AudioTestKit.h"
#include "content/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/data/DataError.h"
#include "platform/data/DataRoot.h"

namespace grondel::testing {
namespace {

// Checks the game's own sounds as loaded from its data folder, then how a library writes WAV files
// and refuses broken recipes. The first three tests share one library, loaded on the first call of
// this function and kept until the process ends, so they must only read it. The last test leaves
// it alone: it writes one faulty recipe after another into a temporary folder and expects loading
// to throw a DataError that names the place.
const ClipLibrary& GameClips() {
  static const ClipLibrary library = ClipLibrary::Load(DataPath("audio"));
  return library;
}

// Dividing by 32768 maps the 16-bit range onto -1.0 up to just under 1.0, so a sample of 16384
// becomes 0.5. The peak, loudness and silence limits further down are all on this scale.
std::vector<float> Pcm(const AudioClip& clip) {
  std::vector<float> out;
  for (const int16_t s : clip.Samples()) out.push_back(static_cast<float>(s) / 32768.0f);
  return out;
}

TEST(ClipLibrary, HoldsEverySoundTheGamePlays) {
  const char* names[] = {
      "Click", "SkillBought", "GroundAttack1", "GroundAttack2", "GroundAttack3", "GroundAttack4", "Jump",
      "DoubleJump", "JumpAttack", "DoubleJumpAttack", "DoubleJumpAttackFinish", "EnemyCollision", "WeaponTrigger",
      "ObstacleCollision", "BonusCoin", "BonusFury", "LifeLost", "Footsteps", "Roll", "WinLaugh", "SwordUp",
      "FuryStart", "FurySlowdown", "FuryBurst", "Immortality", "StoneHit", "Trap", "WoodBreak1", "WoodBreak2",
      "StoneBreak1", "StoneBreak2", "FleshHit1", "FleshHit2", "NemesisThrow", "RockHit", "EnemyScream",
      "MenuMusic", "RunMusic", "FuryMusic",
  };
  for (const char* name : names) {
    const AudioClip* clip = GameClips().Find(name);
    // A missing name ends the whole test here, because the next lines dereference the clip.
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Length(), 0.03) << name;
    EXPECT_EQ(clip->Name(), name);
  }
  // The loop flag sits on the library's entry and not on the clip that Find returns, so these
  // names are looked up in the entry list instead.
  for (const char* loop : {"Footsteps", "Roll", "Immortality", "MenuMusic", "RunMusic", "FuryMusic"}) {
    const auto& entries = GameClips().Entries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const ClipLibrary::Entry& e) { return e.name == loop; });
    ASSERT_NE(it, entries.end());
    EXPECT_TRUE(it->loops) << loop;
  }
}

TEST(ClipLibrary, EveryClipIsCleanAndSensiblyLoud) {
  for (const ClipLibrary::Entry& e : GameClips().Entries()) {
    const std::vector<float> pcm = Pcm(*e.clip);
    // The largest jump between neighbouring samples inside the clip is the yardstick for the loop
    // seam below: a noisy clip may close with a bigger jump than a smooth one.
    float peak = 0.0f, largestStep = 0.0f;
    for (size_t i = 0; i < pcm.size(); ++i) {
      peak = std::max(peak, std::fabs(pcm[i]));
      if (i > 0) largestStep = std::max(largestStep, std::fabs(pcm[i] - pcm[i - 1]));
    }
    // Decibels relative to full scale: an RMS of 0.1 gives -20 dB, so the band from -30 to -10 dB
    // means an RMS between about 0.032 and 0.316. A clip of nothing but zeros gives minus infinity
    // and fails the lower bound.
    const double rmsDb = 20.0 * std::log10(Rms(pcm));
    EXPECT_LE(peak, 0.9f) << e.name << " keeps headroom";
    EXPECT_GE(peak, 0.3f) << e.name;
    EXPECT_GT(rmsDb, -30.0) << e.name << " is loud enough to be heard";
    EXPECT_LT(rmsDb, -10.0) << e.name << " is not a wall of sound";
    if (e.loops) {
      // In a loop the first sample follows the last, which makes this pair one more step of the
      // waveform. It passes when that step is no larger than one the clip already contains.
      EXPECT_LE(std::fabs(pcm.front() - pcm.back()), largestStep) << e.name << " loops without a click";
    } else {
      // A sound played once starts from and returns to silence, so a jump at either end would be
      // heard as a click. The limit of 0.01 allows 16-bit values up to 327 either way.
      EXPECT_LT(std::fabs(pcm.front()), 0.01f) << e.name << " starts from silence";
      EXPECT_LT(std::fabs(pcm.back()), 0.01f) << e.name << " ends in silence";
    }
  }
}

TEST(ClipLibrary, WritesEveryClipAsAWholeWavFile) {
  // The process id keeps test runs going on at the same time out of each other's folders. Removing
  // the folder first clears what an earlier process with the same id may have left, so the files
  // found below were written by this run.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("grondel-wavs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(GameClips().WriteWavs(dir.string(), error)) << error;
  for (const ClipLibrary::Entry& e : GameClips().Entries()) {
    const auto path = dir / (e.name + ".wav");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // The header takes 44 bytes and the samples follow with nothing after them. Half a second of
    // mono sound at 44100 Hz is 22050 samples of two bytes, so its file has 44 + 44100 = 44144
    // bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + e.clip->ByteSize());
    std::ifstream in(path, std::ios::binary);
    char header[44];
    in.read(header, 44);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    // Bytes 4 to 7 hold the RIFF chunk's size and are passed over. The form type at 8 and the
    // first chunk's name at 12 touch, so one comparison covers both.
    EXPECT_EQ(std::string(header + 8, 8), "WAVEfmt ");
    uint32_t rate = 0;
    // The sample rate is a 32-bit little-endian number at byte 24. Copying it out avoids reading
    // an integer through a char pointer that may not be aligned for it.
    std::memcpy(&rate, header + 24, 4);
    EXPECT_EQ(rate, static_cast<uint32_t>(e.clip->SampleRate()));
  }
  std::filesystem::remove_all(dir);

  // A folder that cannot be made is reported, not crashed on.
  const auto file = std::filesystem::temp_directory_path() / ("grondel-not-a-dir-" + std::to_string(::getpid()));
  // The temporary stream closes at the end of this statement, so a plain file exists by the time
  // WriteWavs runs. No folder can be created beneath a plain file, whatever rights the user has.
  std::ofstream(file) << "x";
  EXPECT_FALSE(GameClips().WriteWavs((file / "wavs").string(), error));
  EXPECT_NE(error.find("wavs"), std::string::npos) << error;
  std::filesystem::remove(file);
}

TEST(ClipLibrary, TheRunsMusicIsMadeAfterStartUpInPiecesAndArrivesWhole) {
  ClipLibrary::Maker maker(DataPath("audio"));
  while (maker.ReadNext()) {
  }
  float progress = 0.0f;
  while (!maker.MakeStep(size_t{1} << 15)) {
    EXPECT_GE(maker.Progress(), progress) << "the bar never moves back";
    progress = maker.Progress();
  }
  EXPECT_EQ(maker.Progress(), 1.0f);
  const ClipLibrary library = maker.Finish();
  ASSERT_EQ(library.Entries().size(), GameClips().Entries().size());
  std::vector<std::string> coming;
  for (const ClipLibrary::Entry& e : library.Entries()) {
    if (!e.clip->IsReady()) {
      coming.push_back(e.name);
      EXPECT_EQ(e.clip->Length(), 0.0) << e.name;
      EXPECT_EQ(e.clip->Name(), e.name) << "designer data can name it at once";
    }
  }
  // Every sound is there at once; the music comes behind the first menu.
  EXPECT_EQ(coming, (std::vector<std::string>{"FuryMusic", "MenuMusic", "RunMusic"}));
  EXPECT_TRUE(maker.Deliver().empty()) << "nothing arrives before it is made";

  int pieces = 0;
  std::vector<std::string> arrived;
  while (!maker.MakeLaterStep(size_t{1} << 15)) {
    ++pieces;
    for (const std::string& name : maker.Deliver()) arrived.push_back(name);
  }
  for (const std::string& name : maker.Deliver()) arrived.push_back(name);
  EXPECT_EQ(arrived, (std::vector<std::string>{"MenuMusic", "RunMusic", "FuryMusic"})) << "in the order of their stages";
  EXPECT_TRUE(maker.Delivered());
  EXPECT_GT(pieces, 50) << "made in small pieces";
  for (const ClipLibrary::Entry& e : library.Entries()) {
    const AudioClip* whole = GameClips().Find(e.name);
    ASSERT_TRUE(e.clip->IsReady()) << e.name;
    ASSERT_EQ(e.clip->Samples().size(), whole->Samples().size()) << e.name;
    EXPECT_TRUE(std::equal(e.clip->Samples().begin(), e.clip->Samples().end(), whole->Samples().begin()))
        << e.name << " made in stages is not the clip made at once";
  }
}

TEST(ClipLibrary, BrokenRecipesAreReportedWithTheirFileAndPlace) {
  struct Case {
    const char* what;
    // Relative to the temporary audio folder: lists of sounds go under sounds/, a single track
    // under music/.
    const char* file;
    const char* text;
    const char* expected;  // part of the message
  };
  // Expected texts are mostly JSON pointers with indexes counted from zero. Some cases pass the
  // range of each value and fail on the total: 1000 repeats 10 s apart put the last onset at 9990
  // s, so the message points at the layer and not at one of its fields.
  const Case cases[] = {
      {"unknown wave", "sounds/a.json", R"({"sounds": [{"name": "A", "layers": [{"wave": "Kazoo"}]}]})", "/sounds/0/layers/0/wave"},
      {"unknown field", "sounds/a.json", R"({"sounds": [{"name": "A", "layers": [{"pitch": 3}]}]})", "/sounds/0/layers/0"},
      {"no layers", "sounds/a.json", R"({"sounds": [{"name": "A"}]})", "/sounds/0/layers"},
      {"loop without length", "sounds/a.json", R"({"sounds": [{"name": "A", "loop": true, "layers": [{}]}]})", "/sounds/0/length"},
      {"two of a name", "sounds/a.json", R"({"sounds": [{"name": "A", "layers": [{}]}, {"name": "A", "layers": [{}]}]})", "two sounds are named \"A\""},
      {"not JSON", "sounds/a.json", R"({"sounds": [)", "a.json"},
      // Values no designer would leave, which would allocate terabytes: refused before anything renders.
      {"a billion seconds", "sounds/a.json", R"({"sounds": [{"name": "A", "layers": [{"duration": 1e9}]}]})",
       "/sounds/0/layers/0/duration: out of range: 1000000000.0 is not between 0 and 60"},
      {"an endless loop length", "sounds/a.json", R"({"sounds": [{"name": "A", "loop": true, "length": 1e9, "layers": [{}]}]})",
       "/sounds/0/length: out of range"},
      {"repeats without end", "sounds/a.json", R"({"sounds": [{"name": "A", "layers": [{"repeat": 2147483647}]}]})",
       "/sounds/0/layers/0/repeat: out of range"},
      {"repeats adding up past the longest sound", "sounds/a.json",
       R"({"sounds": [{"name": "A", "layers": [{"repeat": 1000, "interval": 10}]}]})", "/sounds/0/layers/0: the layer ends after"},
      {"a track of a thousand years", "music/m.json",
       R"({"name": "M", "instruments": [{"name": "i", "layers": [{}]}], "patterns": [{"name": "p", "bars": 1024, "parts": [{"instrument": "i", "notes": "A4"}]}], "sequence": ["p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p", "p"]})",
       "at /sequence: the track lasts"},
      {"bad note", "music/m.json",
       R"({"name": "M", "instruments": [{"name": "i", "layers": [{}]}], "patterns": [{"name": "p", "parts": [{"instrument": "i", "notes": "A4:16 W"}]}], "sequence": ["p"]})",
       "/patterns/0/parts/0/notes"},
  };
  for (const Case& c : cases) {
    // Each case gets a folder holding just its own file, so a message can't come from the recipe
    // of the case before.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("grondel-recipes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // An output stream doesn't create folders. Without this step the text would be lost without an
    // error and Load would find no recipe to refuse.
    std::filesystem::create_directories((dir / c.file).parent_path());
    std::ofstream(dir / c.file) << c.text;
    try {
      ClipLibrary::Load(dir.string());
      // Reached only when Load returns normally. An exception of another type isn't caught below
      // and fails the test as well.
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace grondel::testing
