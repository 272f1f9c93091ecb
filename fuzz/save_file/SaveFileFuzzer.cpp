// Feeds arbitrary bytes to the save loader as the content of the main file, in memory. A file the loader
// refuses must leave the record exactly as it was and be deleted; a file it accepts must give a record
// that survives a save and a load unchanged.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/files/FileSystem.h"
#include "progress/GameState.h"

namespace grondel {
namespace {

/// One file held in memory under any name; deleting it is noted, nothing reaches the disk.
class MemoryFiles : public FileSystem {
 public:
  std::string content;
  bool present = true;
  bool deleted = false;

  bool Exists(const std::string&) override { return present; }
  Kind KindOf(const std::string&) override { return present ? Kind::RegularFile : Kind::Missing; }
  bool Delete(const std::string&) override {
    deleted = true;
    present = false;
    return true;
  }
  ReadResult ReadAllText(const std::string&, std::string& out) override {
    if (!present) return ReadResult::NotFound;
    out = content;
    return ReadResult::Ok;
  }
};

/// A record a returning player might have, so that "unchanged" is not the same as "all defaults".
SaveData Before() {
  SaveData d;
  d.speedLevel = 1;
  d.attack1Level = d.attack2Level = d.attack3Level = d.attack4Level = 1;
  d.coins = 321;
  d.jumpLevel = 2;
  d.sfxEnabled = false;
  d.hairCustomization = "Flame";
  return d;
}

void Check(bool condition, const char* what, const std::string& input) {
  if (condition) return;
  std::fprintf(stderr, "save file fuzzer: %s for input %s\n", what, input.c_str());
  std::abort();
}

}  // namespace
}  // namespace grondel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grondel;
  // Warnings about damaged files are the expected answer to almost every input.
  Log::SetMinimumLevel(LogLevel::Error);

  MemoryFiles files;
  files.content.assign(reinterpret_cast<const char*>(data), size);
  Files::Set(&files);

  GameState state;
  state.saveData = Before();
  const std::string before = GameState::ToSaveText(state.saveData);
  const bool accepted = state.Load("grondel.dat");
  if (!accepted) {
    Check(GameState::ToSaveText(state.saveData) == before, "a refused file changed the record", files.content);
    Check(files.deleted, "a refused file was not deleted", files.content);
  } else {
    Check(!files.deleted, "an accepted file was deleted", files.content);
    // Every count and level of an accepted record is one a game can reach: none is negative. The volumes
    // are settings, not counts: any number loads and is held to 0..100 where the sound is mixed.
    const OrderedJson record = ToJson(state.saveData);
    for (const auto& [key, value] : record.items()) {
      if (key == "musicVolume" || key == "sfxVolume") continue;
      Check(!value.is_number() || value.get<int64_t>() >= 0, "an accepted record holds a negative count", files.content);
    }
    const std::string saved = GameState::ToSaveText(state.saveData);
    files.content = saved;
    GameState again;
    again.saveData = SaveData();
    Check(again.Load("grondel.dat"), "a saved record was refused", saved);
    Check(GameState::ToSaveText(again.saveData) == saved, "a saved record came back different", saved);
  }
  Files::Set(nullptr);
  return 0;
}
