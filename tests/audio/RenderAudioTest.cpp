// `grondel --render-audio DIR`: every clip as a WAV file, or a clear message and no game.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

// Calls the program's entry point inside the test process, as a command line would, and judges it
// by its exit code, its log and the files it leaves. Each test first writes recipes into a
// temporary data root, since the program loads them during the call. The argument pointers refer
// to the strings in this function's own list, so they are taken only after the program name is
// inserted, which may move the strings, and they stay valid until Main returns.
int RunProgram(std::vector<std::string> args) {
  args.insert(args.begin(), "grondel");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return App::Main(static_cast<int>(argv.size()), argv.data(), "Demo");
}

TEST(RenderAudio, WritesEveryClipAndRunsNoGame) {
  const auto dir = std::filesystem::temp_directory_path() / ("grondel-render-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  TempDataRoot data;
  data.Write("audio/sounds/s.json", R"({"sounds": [{"name": "Beep", "layers": [{"duration": 0.1}]},
                                                    {"name": "Hum", "loop": true, "length": 0.5, "layers": [{"duration": 0.6}]}]})");
  data.Write("audio/music/m.json", R"({"name": "Tune", "instruments": [{"name": "i", "layers": [{}]}],
      "patterns": [{"name": "p", "parts": [{"instrument": "i", "notes": "A4:4 C5:4 E5:8"}]}], "sequence": ["p"]})");
  EXPECT_EQ(RunProgram({"--render-audio", dir.string()}), 0);
  for (const char* name : {"Beep", "Hum", "Tune"}) {
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(name) + ".wav"))) << name;
  }
  // The loop's length decides the size, not its 0.6 s layer: 0.5 s at 44100 Hz is 22050 samples of
  // two bytes, plus the 44-byte header.
  EXPECT_EQ(std::filesystem::file_size(dir / "Hum.wav"), 44u + 2u * 22050u);
  std::filesystem::remove_all(dir);
}

TEST(RenderAudio, BrokenRecipesStopItWithTheirPlace) {
  const auto dir = std::filesystem::temp_directory_path() / ("grondel-render-bad-" + std::to_string(::getpid()));
  TempDataRoot data;
  data.Write("audio/sounds/s.json", R"({"sounds": [{"name": "Beep", "layers": [{"wave": "Kazoo"}]}]})");
  // Capturing has to begin before the run, as the message is logged during it.
  Log::Capture(true);
  // Broken recipes end with exit code 2, so a script can tell them from a successful run, which
  // gives 0.
  EXPECT_EQ(RunProgram({"--render-audio", dir.string()}), 2);
  EXPECT_NE(Log::Captured().find("s.json at /sounds/0/layers/0/wave"), std::string::npos) << Log::Captured();
  Log::Capture(false);
  EXPECT_FALSE(std::filesystem::exists(dir / "Beep.wav"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace grondel::testing
