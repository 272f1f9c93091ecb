#pragma once

// What the skills-menu and info-menu tests share: the real menu scenes on a data folder of the test's own
// (every designer file of the game, linked, plus a marker scene standing for "Main" so that leaving the
// menu can be watched), a save directory of the test's own, and scripted input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "game/ProgramServices.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "support/TempData.h"

namespace grondel::testing {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The game's designer data with a marker scene in place of "Main".
class MenuDataRoot {
 public:
  MenuDataRoot() { data_.Root().Write("scenes/Main.json", R"({"entities": [{"name": "Main Marker"}]})"); }

 private:
  LinkedDataRoot data_{{"Main.json"}};
};

class MenuSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Layers::SetNames({"Default", "TransparentFX", "IgnoreRaycast", "Water", "UI", "Player", "Enemy", "Ground", "Debris"});
    static const art::ArtSet art = art::ArtLibrary::Generate();
    Assets::Clear();
    Log::ResetOnceKeys();
    art::ArtAssets::Register(art);
    AnimationLibrary::LoadFile(DataPath("animation/Grondel.json"));
    // The catalogue's bonuses and enemies play the props' and enemies' controllers.
    AnimationLibrary::LoadFile(DataPath("animation/Props.json"));
    AnimationLibrary::LoadFile(DataPath("animation/Enemies.json"));
    ClipLibrary::LoadAndRegister();
  }

  void SetUp() override {
    Files::SetPersistentDataPath(saves.Path());
    Screen::SetSize(1280, 720);
    Log::Capture(true);
  }
  void TearDown() override { Log::Capture(false); }

  /// A save file as a player's earlier session left it.
  void WriteSave(const std::string& json) const { std::ofstream(GameState::GetSaveFilePath(), std::ios::binary) << json; }
  std::string SavedText() const { return ReadFile(GameState::GetSaveFilePath()); }
  Json Saved() const { return Json::parse(SavedText()); }

  /// Opens the scene and runs it until its fade in has cleared the screen (the fade image takes every
  /// touch while it covers it).
  void Open(const std::string& scene) {
    ProgramServices::MakeAll();
    engine.Scenes().LoadNow(scene);
    Frames(FADE_FRAMES);
  }
  static constexpr int FADE_FRAMES = 40;
  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// A key pressed in one frame and let go in the next.
  void PressKey(Key key) {
    engine.System<InputSystem>().Queue(InputEvent::KeyDown(key));
    Frame();
    engine.System<InputSystem>().Queue(InputEvent::KeyUp(key));
    Frame();
  }
  /// A tap on the middle of a control as the player would make it: down in one frame, up in the next.
  void Tap(const Selectable* control) {
    ASSERT_NE(control, nullptr);
    const Rect r = control->ScreenRect();
    const Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    engine.System<InputSystem>().Queue(InputEvent::TouchDown(0, p));
    Frame();
    engine.System<InputSystem>().Queue(InputEvent::TouchUp(0, p));
    Frame();
    Frame();
  }
  bool MainSceneLoaded() const { return SceneManager::ActiveSceneName() == "Main" && engine.Find("Main Marker"); }

  TempDir saves;
  MenuDataRoot data;
  Engine engine;
};

/// A record with every field away from a new player's value, as the file holds it.
inline const char* const SEASONED_SAVE =
    R"({"sfxEnabled":false,"musicEnabled":false,"coins":1234,"killedEnemies":87,"destroyedObstacles":41,)"
    R"("tilesTraveled":2001,"recordRunTilesTraveled":333,"maxMultiplier":9,"totalCoins":5678,"speedLevel":3,)"
    R"("livesLevel":2,"furyLevel":4,"bonusLevel":1,"attack1Level":2,"attack2Level":3,"attack3Level":4,"attack4Level":2,)"
    R"("jumpLevel":2,"jumpAttackLevel":1,"doubleJumpAttackLevel":1,"rollAttackLevel":2,"jumpTutorialCompleted":true,)"
    R"("attackTutorialCompleted":true,"skinCustomization":"Bronze","pantsCustomization":"Crimson",)"
    R"("weaponCustomization":"Gold","hairCustomization":"Flame","jewelryCustomization":"Jade"})";

}  // namespace grondel::testing
