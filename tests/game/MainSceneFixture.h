#pragma once

// The real scene "Main", loaded headless on a save directory of the test's own, with the game's clips
// registered and scripted input queued through the input system.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/audio/ClipLibrary.h"
#include "game/GameController.h"
#include "game/ProgramServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameState.h"
#include "support/GameAssets.h"
#include "support/SaveFile.h"
#include "support/TempData.h"

namespace grondel::testing {

class MainSceneTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void SetUp() override {
    // Main holds the hero: his layers, art and animations.
    RegisterGameAssets();
    Files::SetPersistentDataPath(dir.Path());
    Log::Capture(true);
    engine.System<InputSystem>();
    ProgramServices::MakeAll();
    engine.Scenes().LoadNow("Main");
    Frames(1);
  }
  void TearDown() override { Log::Capture(false); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(DT);
  }
  /// Runs frames until `seconds` of unscaled time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / DT + 0.5f)); }
  void Queue(const InputEvent& e) { engine.System<InputSystem>().Queue(e); }
  /// A tap that begins in one frame and ends in the next.
  void Tap(Vec2 screen = {640, 360}) {
    Queue(InputEvent::TouchDown(0, screen));
    Frames(1);
    Queue(InputEvent::TouchUp(0, screen));
    Frames(1);
  }

  GameController& Game() const {
    EXPECT_TRUE(GameController::instance);
    return *GameController::instance;
  }
  std::string SaveText() const { return SaveFileText(); }

  TempDir dir;
  Engine engine;
};

/// "Main" on the game's data without the two menu scenes, for what happens when a menu scene is missing
/// (or a stand-in is written in its place).
class MainSceneWithoutMenusTest : public MainSceneTest {
 protected:
  LinkedDataRoot data{"Skills Menu.json", "Info Menu.json"};
};

}  // namespace grondel::testing
