// The record, the catalogue and the sound are the program's, made before any scene, so no entity of a
// scene has to come first: the real scenes with their controller moved to the end open on the saved
// progress, and "Main" plays frame for frame as with the controller first.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "menus/InfoMenuController.h"
#include "menus/SkillsMenuController.h"
#include "platform/core/Entity.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "progress/GameState.h"
#include "support/MainRun.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

constexpr const char* SAVE = R"({"coins": 321, "speedLevel": 2})";

class EntityOrderTest : public MainRunTest {
 protected:
  /// The game's data, but for `scene`, whose first entity (its controller) is moved to the end.
  void ControllerLast(const std::string& scene) {
    Json real = ReadJsonFile(DataPath("scenes/" + scene + ".json"));
    Json& entities = real.at("entities");
    const Json controller = entities.front();
    entities.erase(entities.begin());
    entities.push_back(controller);
    data_.emplace(std::initializer_list<std::string>{scene + ".json"});
    data_->Root().Write("scenes/" + scene + ".json", real.dump());
  }

  /// The controller was made after the scene's camera (the pools' holder may come later still).
  bool ControllerAfterTheCamera(const char* controller, const char* camera) const {
    const std::vector<Entity*>& roots = engine->Roots();
    const auto at = [&](const char* name) { return std::find(roots.begin(), roots.end(), engine->Find(name)); };
    return engine->Find(controller) && engine->Find(camera) && at(camera) < at(controller);
  }

  void PressKey(Key key) {
    engine->System<InputSystem>().Queue(InputEvent::KeyDown(key));
    Frame();
    engine->System<InputSystem>().Queue(InputEvent::KeyUp(key));
    Frame();
  }

  /// Play, then an attack every half second for 15 s: what the player has then (the record with the
  /// run's coins, kills and tiles, the state of play, where the hero is).
  std::string PlayScriptedRun() {
    EXPECT_EQ(GameController::instance->menuCoinsLabel->GetText(), "321") << "the menu shows the saved coins";
    GameController::instance->playButton->Click();
    for (int i = 0; i < 30; ++i) {
      Frames(28);
      PressKey(Key::V);
    }
    // A game over and its restart make the scene again: the controller and the hero of now.
    const GameController& game = *GameController::instance;
    const GrondelController& hero = *GrondelController::instance;
    return GameState::ToSaveText(GameState::instance->saveData) + " state " +
           std::to_string(static_cast<int>(game.GetState())) + " hero " +
           std::to_string(static_cast<int>(hero.GetStateId())) + " at " +
           std::to_string(hero.GetEntity().Position().x) + ", " + std::to_string(hero.GetEntity().Position().y);
  }

 private:
  std::optional<LinkedDataRoot> data_;
};

TEST_F(EntityOrderTest, MainPlaysTheSameWithTheGameControllerLast) {
  OpenMain({.save = SAVE});
  Frame();
  const std::string first = PlayScriptedRun();
  TearDown();

  ControllerLast("Main");
  OpenMain({.save = SAVE});
  Frame();
  ASSERT_TRUE(ControllerAfterTheCamera("Game Controller", "Main Camera"));
  EXPECT_EQ(PlayScriptedRun(), first);
  EXPECT_EQ(first.find("\"tilesTraveled\":0,"), std::string::npos) << "the scripted run went somewhere: " << first;
}

TEST_F(EntityOrderTest, TheMenusOpenOnTheSavedProgressWithTheirControllerLast) {
  struct Case {
    const char* scene;
    const char* controller;
  } cases[] = {{"Skills Menu", "Skills Menu Controller"}, {"Info Menu", "Info Menu Controller"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ControllerLast(c.scene);
    OpenMain({.save = SAVE});
    engine->Scenes().LoadNow(c.scene);
    Frames(40);
    ASSERT_TRUE(ControllerAfterTheCamera(c.controller, "Camera"));
    const Entity* controller = engine->Find(c.controller);
    const Ref<Text>& coins = std::string(c.scene) == "Skills Menu"
                                 ? controller->GetComponent<SkillsMenuController>()->coinsLabel
                                 : controller->GetComponent<InfoMenuController>()->coinsLabel;
    ASSERT_TRUE(coins.Get());
    EXPECT_EQ(coins.Get()->GetText(), "321");
    TearDown();
  }
}

}  // namespace
}  // namespace grondel::testing
