// Feeds arbitrary text to the scene and template loaders, then makes the entities and plays frames: enough
// for a spawner at its usual interval (half a second) to clone something.
// The input is a scene file, optionally with templates of its own beside the entities:
//   {"templates": {"Name": {...template...}}, "entities": [...]}
// Broken data must be refused with a DataError (file and JSON pointer); nothing else may escape, crash,
// hang or grow without end. The real designer data stays reachable, and the game's assets (its art, sounds
// and animations, made once) are registered, so the game's own scenes and templates load and play.

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demo/DemoArt.h"
#include "game/ProgramServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/files/FileSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/GameAssets.h"

namespace {

/// Frames played after a scene loads: 40 of 1/60 s, past the half second after which spawners clone.
constexpr int FRAMES = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grondel;
  // The program's record loads and writes a save file: never the player's own.
  static const bool dataDir = [] {
    Files::SetPersistentDataPath("/tmp/grondel-scene-fuzzer-" + std::to_string(::getpid()));
    return true;
  }();
  (void)dataDir;
  static const bool assets = [] {
    grondel::testing::RegisterGameAssets();
    grondel::RegisterDemoArt();
    return true;
  }();
  (void)assets;
  Log::SetMinimumLevel(LogLevel::Error);
  const std::string text(reinterpret_cast<const char*>(data), size);
  TemplateLibrary::Clear();
  try {
    Json document = ParseJson(text, "fuzz.json");
    if (document.is_object()) {
      const auto templates = document.find("templates");
      if (templates != document.end() && templates->is_object()) {
        // The object's keys come sorted, not in the order the templates need one another: those that
        // name one not added yet are tried again while any other gets added; the last refusal stands.
        std::vector<std::string> pending;
        for (const auto& [name, body] : templates->items()) pending.push_back(name);
        while (!pending.empty()) {
          std::vector<std::string> refused;
          DataError lastError("", "", "");
          for (const std::string& name : pending) {
            try {
              TemplateLibrary::Add(name, (*templates)[name], "templates/" + name + ".json");
            } catch (const DataError& e) {
              refused.push_back(name);
              lastError = e;
            }
          }
          if (refused.size() == pending.size()) throw lastError;
          pending = std::move(refused);
        }
      }
      document.erase("templates");
    }
    const EntityTree tree = SceneLoader::LoadScene(document, "fuzz.json");
    Engine engine;
    // What the program makes before its first scene; a template of the input may stand in for one.
    ProgramServices::MakeAll();
    Instantiator::Instantiate(engine, tree, nullptr);
    for (int frame = 0; frame < FRAMES; ++frame) engine.Frame(1.0f / 60.0f);
  } catch (const DataError&) {
    // The expected answer to broken data.
  }
  TemplateLibrary::Clear();
  return 0;
}
