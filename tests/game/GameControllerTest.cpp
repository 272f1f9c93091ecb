#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "audio/AudioController.h"
#include "platform/audio/AudioSource.h"
#include "game/FullScreenText.h"
#include "game/MainSceneFixture.h"
#include "hero/GrondelController.h"
#include "platform/ui/Ui.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "progress/GameData.h"
#include "transition/FadeController.h"
#include "world/WorldSpeed.h"

namespace grondel {
namespace {

using testing::MainSceneTest;
using testing::MainSceneWithoutMenusTest;
using State = GameController::State;

// Null once the menu has been destroyed, so the tests dereference the result only while the menu
// still exists.
Canvas* MenuCanvas(GameController& game) { return game.mainMenu ? game.mainMenu->GetComponent<Canvas>() : nullptr; }

// The flag makes the search take in inactive children too; without a fade parent the list is
// empty.
std::vector<FadeController*> Fades(GameController& game) {
  std::vector<FadeController*> fades;
  if (game.fadeImageParent) game.fadeImageParent->GetComponentsInChildren(fades, true);
  return fades;
}

TEST(BrokenMainScenes, AreRefusedWithTheReason) {
  // "Main" as a careless edit leaves it: each refused when it is read, before any entity exists.
  testing::RegisterGameAssets();
  const Json main = ReadJsonFile(DataPath("scenes/Main.json"));
  const auto indexOf = [&main](const char* id) {
    const Json& entities = main["entities"];
    for (size_t i = 0; i < entities.size(); ++i) {
      if (entities[i].value("id", "") == id) return i;
    }
    return entities.size();
  };
  const auto copyOf = [&](const char* id, const char* newId) {
    Json e = main["entities"][indexOf(id)];
    e["id"] = newId;
    return e;
  };
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* reason;
  };
  const Case cases[] = {
      {"two game controllers", [&](Json& m) { m["entities"].push_back(copyOf("game", "game2")); },
       "a second GameController"},
      {"two heroes", [&](Json& m) { m["entities"].push_back(copyOf("hero", "hero2")); }, "a second GrondelController"},
      {"two grounds", [&](Json& m) { m["entities"].push_back(copyOf("ground", "ground2")); }, "a second GroundController"},
      {"no hero", [&](Json& m) { m["entities"].erase(indexOf("hero")); }, "GameController needs a GrondelController"},
      {"no game controller", [&](Json& m) { m["entities"].erase(indexOf("game")); },
       "SpawnController needs a GameController in its scene"},
      {"a nemesis that is the hero",
       [&](Json& m) { m["entities"][indexOf("game")]["components"][0]["GameController"]["nemesis"] = "hero"; },
       "entity \"hero\" has no NemesisController"},
  };
  for (const Case& c : cases) {
    Json broken = main;
    c.edit(broken);
    try {
      SceneLoader::LoadScene(broken, "Main.json");
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), "Main.json") << c.what;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
    }
  }
  EXPECT_NO_THROW(SceneLoader::LoadScene(main, "Main.json")) << "the real one loads";
}

TEST_F(MainSceneTest, OpensInTheMenuWithTheSingletonsAndAStillWorld) {
  ASSERT_TRUE(GameController::instance);
  EXPECT_TRUE(GameState::instance && GameData::instance) << "the program's, made before the scene";
  EXPECT_EQ(Game().GetState(), State::Menu);
  EXPECT_EQ(Game().GetWorldSpeed(), 0.0f);
  EXPECT_TRUE(MenuCanvas(Game())->worldSpace) << "the menu rides with the world, so it lives in the world";
  EXPECT_EQ(Game().recordRunDistanceLabel->GetText(), "0 m");
  // The first opening fades in from black.
  const auto fades = Fades(Game());
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_TRUE(fades[0]->fadeIn);
}

TEST_F(MainSceneTest, TheIntroLocksTheMenuRunsFasterWhileHeldAndOnlyItsEndStartsTheRun) {
  Game().StartRun();
  EXPECT_EQ(Game().GetState(), State::Menu) << "a run starts only from the intro";

  Game().playButton->Click();
  EXPECT_EQ(Game().GetState(), State::Starting);
  EXPECT_FALSE(MenuCanvas(Game())->inputEnabled);
  EXPECT_TRUE(Game().fastForwardIcon->IsActiveSelf());

  ASSERT_TRUE(AudioController::instance);
  AudioController& audio = *AudioController::instance;
  Queue(InputEvent::KeyDown(Key::Space));
  Frames(2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), Game().nemesisSkipTimeScale);
  EXPECT_FLOAT_EQ(audio.grondelVoiceChannel->pitch, Game().nemesisSkipTimeScale);
  EXPECT_FLOAT_EQ(audio.grondelVoiceChannel->volume, 0.3f) << "the hero's voice is lowered during the intro";
  EXPECT_FLOAT_EQ(audio.miscChannel->pitch, Game().nemesisSkipTimeScale);
  Queue(InputEvent::KeyUp(Key::Space));
  Frames(2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(audio.grondelVoiceChannel->pitch, 1.0f);
  EXPECT_EQ(Game().GetWorldSpeed(), 0.0f) << "nothing scrolls during the intro";
  const float menuX = Game().mainMenu->Position().x;

  Game().StartRun();
  EXPECT_EQ(Game().GetState(), State::Run);
  EXPECT_FALSE(Game().fastForwardIcon->IsActiveSelf());
  EXPECT_FLOAT_EQ(audio.grondelVoiceChannel->volume, 1.0f);
  EXPECT_EQ(audio.GetCurrentMusicIndex(), AudioController::RUN_MUSIC_INDEX);
  EXPECT_EQ(audio.musicChannels[AudioController::RUN_MUSIC_INDEX].state, AudioController::MusicChannelState::FadingIn);
  // Speed level 1 of a new player: multiplier 1, so the base speed.
  EXPECT_FLOAT_EQ(Game().GetWorldSpeed(), Game().baseSpeed);
  // The fury's modifier, set into the world's holder, scales the world speed at once.
  WorldSpeed::SetSpeedMod(1.5f);
  EXPECT_FLOAT_EQ(Game().GetWorldSpeed(), Game().baseSpeed * 1.5f);
  EXPECT_FLOAT_EQ(WorldSpeed::Get(), Game().baseSpeed * 1.5f);
  EXPECT_FLOAT_EQ(Game().GetEffectiveSpeedMultiplier(), 1.5f);
  WorldSpeed::SetSpeedMod(1.0f);

  Game().StartRun();
  EXPECT_EQ(Game().GetState(), State::Run) << "a second hit does not restart the run";

  // The menu rides away with the world and is gone once it is a world's width off to the left.
  Frames(10);
  EXPECT_NEAR(Game().mainMenu->Position().x, menuX - Game().baseSpeed * 10 * DT, 0.01f);
  Seconds(Game().worldSize.x / Game().baseSpeed + 0.2f);
  EXPECT_FALSE(Game().mainMenu) << "destroyed once it left the world";
}

TEST_F(MainSceneTest, PauseStopsTimeShowsTheSignAndTheTouchThatEndsItRestoresTheTimeScale) {
  Game().OnApplicationPause(true);
  EXPECT_EQ(Game().GetState(), State::Menu) << "no pause outside a run";

  Game().playButton->Click();
  Game().StartRun();
  // A value other than 1 tells a restored time scale from one that is merely reset to 1.
  Time::SetTimeScale(0.5f);  // a slow motion in force
  Queue(InputEvent::Pause());
  Frames(1);
  ASSERT_EQ(Game().GetState(), State::Paused);
  EXPECT_TRUE(Game().IsPaused());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  FullScreenText& text = *Game().fsTextPanel;
  EXPECT_EQ(text.GetState(), FullScreenText::State::Visible);
  EXPECT_EQ(text.GetText()->GetText(), "<size=30><b>| |</b></size>");

  Queue(InputEvent::Resume());
  Frames(30);
  EXPECT_EQ(Game().GetState(), State::Paused) << "coming back waits for the player";

  Tap();
  EXPECT_EQ(Game().GetState(), State::Run);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
  EXPECT_EQ(text.GetState(), FullScreenText::State::Hiding);
  Seconds(0.6f);
  EXPECT_FALSE(text.GetEntity().IsActiveSelf());

  // Escape pauses a run too.
  Queue(InputEvent::KeyDown(Key::Escape));
  Frames(1);
  EXPECT_EQ(Game().GetState(), State::Paused);
}

// The run's pause button: hidden outside a run; a tap on it pauses as Escape does (no jump or attack
// of the hero from it, and the tap does not also end the pause); any other touch resumes; the panel's
// main menu button leaves the run for the main menu with its record saved.
TEST_F(MainSceneTest, ThePauseButtonPausesTheRunAndThePanelLeadsBackToTheMainMenu) {
  Button& pause = *Game().pauseButton;
  EXPECT_FALSE(pause.GetEntity().IsActiveSelf()) << "no pause button in the main menu";
  Game().OnPauseButton();
  EXPECT_EQ(Game().GetState(), State::Menu);
  Game().playButton->Click();
  Game().StartRun();
  Seconds(Game().firstFadeInDuration);  // the opening fade takes the touches while it covers the screen
  ASSERT_TRUE(pause.GetEntity().IsActiveSelf());
  const Rect r = pause.ScreenRect();
  ASSERT_GT(r.width, 0.0f) << r.x << " " << r.y;
  Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  ASSERT_EQ(Game().GetState(), State::Paused);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Game().pausePanel->IsActiveInHierarchy());
  EXPECT_EQ(GrondelController::instance->GetAttackState(), GrondelController::AttackState::None)
      << "the tap on the button was no attack";
  Frames(30);
  EXPECT_EQ(Game().GetState(), State::Paused) << "the tap that paused does not resume";

  Tap({200, 200});
  EXPECT_EQ(Game().GetState(), State::Run);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Game().pausePanel->IsActiveSelf());

  Frames(60);
  Queue(InputEvent::KeyDown(Key::P));
  Frames(1);
  ASSERT_EQ(Game().GetState(), State::Paused);
  Button& menu = *Game().pauseMainMenuButton;
  ASSERT_TRUE(menu.GetEntity().IsActiveInHierarchy()) << "a computer has the main menu button";
  Frames(1);
  const Rect m = menu.ScreenRect();
  Tap({m.x + m.width * 0.5f, m.y + m.height * 0.5f});
  Frames(2);
  ASSERT_TRUE(GameController::instance);
  EXPECT_EQ(Game().GetState(), State::Menu) << "the scene opened again on its main menu";
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_NE(SaveText().find("\"recordRunTilesTraveled\":"), std::string::npos) << SaveText();
  EXPECT_EQ(SaveText().find("\"recordRunTilesTraveled\":0,"), std::string::npos) << "the run's distance counts";
}

TEST_F(MainSceneTest, GameOverSavesShowsTheDistanceAndTheRestartReloadsTheSceneOnce) {
  Game().playButton->Click();
  Game().StartRun();
  Frames(5);
  GameState::instance->saveData.coins = 42;
  Game().OnGameOver(false);
  EXPECT_TRUE(Game().IsGameOver());
  EXPECT_EQ(Game().GetWorldSpeed(), 0.0f);
  EXPECT_NE(SaveText().find("\"coins\":42"), std::string::npos) << SaveText();
  EXPECT_EQ(GameState::instance->mainFadeType, GameState::MainFadeType::GameOver);
  EXPECT_EQ(Game().fsTextPanel->GetText()->GetText(), "<size=30>0 m</size>\ntap to continue");
  EXPECT_EQ(Game().fsTextPanel->GetState(), FullScreenText::State::Showing);

  // The cool-down counts unscaled time: a time scale of 0 at game over does not hold it for ever.
  Time::SetTimeScale(0.0f);
  Tap();
  EXPECT_EQ(Game().GetState(), State::GameOver) << "input in the cool-down is ignored";
  Seconds(0.5f);
  Tap();
  ASSERT_EQ(Game().GetState(), State::Restarting);
  Time::SetTimeScale(1.0f);

  auto loads = [] {
    int n = 0;
    for (size_t at = Log::Captured().find("scene \"Main\""); at != std::string::npos;
         at = Log::Captured().find("scene \"Main\"", at + 1)) {
      ++n;
    }
    return n;
  };
  for (int i = 0; i < 90 && loads() < 2; ++i) Frames(1);
  ASSERT_EQ(loads(), 2) << "the fade out ends in a reload";
  Seconds(Game().gameOverFadeInDuration * 0.5f);
  EXPECT_EQ(loads(), 2) << "and only one";
  EXPECT_EQ(Game().GetState(), State::Menu);
  const auto fades = Fades(Game());
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_TRUE(fades[0]->fadeIn);
  EXPECT_EQ(fades[0]->GetImage()->color.r, 1.0f) << "the game-over fade is white";
}

// The victory line goes above the distance, which is 0 m because no frame runs between start and
// end.
TEST_F(MainSceneTest, VictoryTextNamesTheVictory) {
  Game().playButton->Click();
  Game().StartRun();
  Game().OnGameOver(true);
  EXPECT_EQ(Game().fsTextPanel->GetText()->GetText(), "<size=30>Victory!</size>\n<size=30>0 m</size>\ntap to continue");
}

// The world speed is held below the game, beyond any one scene: the scene that runs the world starts
// it at rest and leaves it at rest, so neither the next "Main" nor a menu scene inherits a run's pace
// or its fury.
TEST_F(MainSceneTest, ARunsPaceAndFuryDoNotOutliveItsScene) {
  Game().playButton->Click();
  Game().StartRun();
  WorldSpeed::SetSpeedMod(1.5f);
  Game().OnGameOver(false);  // in the middle of a fury
  engine.Scenes().LoadNow("Main");
  Frames(1);
  EXPECT_EQ(WorldSpeed::Get(), 0.0f);
  EXPECT_EQ(WorldSpeed::SpeedMod(), 1.0f);
  Game().playButton->Click();
  Game().StartRun();
  EXPECT_FLOAT_EQ(Game().GetWorldSpeed(), Game().baseSpeed) << "the next run starts at its own pace";

  WorldSpeed::SetSpeedMod(1.5f);
  ASSERT_GT(WorldSpeed::Get(), 0.0f);
  engine.Scenes().LoadNow("Skills Menu");
  Frames(1);
  EXPECT_EQ(GameController::instance, nullptr);
  EXPECT_EQ(WorldSpeed::Get(), 0.0f) << "a scene without a game runs no world";
  EXPECT_EQ(WorldSpeed::SpeedMod(), 1.0f);
}

TEST_F(MainSceneTest, TheInfoPanelShowsAfterItsDelayOnlyWhileTheRunLasts) {
  Game().playButton->Click();
  Game().StartRun();
  Seconds(Game().infoPanelShowDelay + 0.1f);
  EXPECT_TRUE(Game().infoPanel->IsActiveSelf());

  engine.Scenes().LoadNow("Main");
  Frames(1);
  Game().playButton->Click();
  Game().StartRun();
  // Ends the run before a single frame has passed, so the whole delay runs out after the game
  // over.
  Game().OnGameOver(false);
  Seconds(Game().infoPanelShowDelay + 0.1f);
  EXPECT_FALSE(Game().infoPanel->IsActiveSelf()) << "the run ended before the delay";
}

// The info button asks for a scene that the fixture leaves out. The load fails once the fade has
// ended, and the same controller has to give back the menu's input and remove the fade.
TEST_F(MainSceneWithoutMenusTest, AMissingMenuSceneLeavesTheMainMenuUsable) {
  Game().infoButton->Click();
  EXPECT_FALSE(MenuCanvas(Game())->inputEnabled) << "locked while the fade runs";
  Seconds(Game().skillsFadeDuration + 0.2f);
  ASSERT_TRUE(GameController::instance);
  EXPECT_EQ(Game().GetState(), State::Menu);
  EXPECT_TRUE(MenuCanvas(Game())->inputEnabled) << "unlocked again";
  EXPECT_NE(Log::Captured().find("no scene named \"Info Menu\""), std::string::npos);
  for (FadeController* fade : Fades(Game())) EXPECT_TRUE(fade->fadeIn) << "no fade out left covering the menu";
}

}  // namespace
}  // namespace grondel
