#include "menus/InfoMenuController.h"
#include "menus/SkillsAndInfoFixture.h"

namespace grondel::testing {
namespace {

class InfoMenu : public MenuSceneTest {
 protected:
  // Looked up anew at each call, and null when the scene has no such entity, as after leaving for
  // Main.
  InfoMenuController* Menu() const {
    Entity* e = engine.Find("Info Menu Controller");
    return e ? e->GetComponent<InfoMenuController>() : nullptr;
  }
  // A missing label gives a text that matches no expected value, so the test fails with a readable
  // message.
  std::string Label(const Ref<Text>& label) const { return label.Get() ? label.Get()->GetText() : "(no label)"; }
  // Needs the menu scene to be loaded, since the controller is used without a null check.
  bool QuestionShown() const { return Menu()->resetPanel.Get()->IsActiveSelf(); }
};

TEST_F(InfoMenu, ANewPlayerSeesZerosAndTheMultiplierOne) {
  Open("Info Menu");
  InfoMenuController* menu = Menu();
  ASSERT_NE(menu, nullptr);
  for (const Ref<Text>* label : {&menu->coinsLabel, &menu->totalCoinsLabel, &menu->killedEnemiesLabel,
                                 &menu->destroyedObstaclesLabel, &menu->distanceTraveledLabel,
                                 &menu->recordDistanceTraveledLabel}) {
    EXPECT_EQ(Label(*label), "0");
  }
  EXPECT_EQ(Label(menu->maxMultiplierLabel), "\u00d71");
  EXPECT_FALSE(QuestionShown());
}

TEST_F(InfoMenu, LabelsShowTheRecordWithDistancesInWholeMetres) {
  WriteSave(SEASONED_SAVE);
  Open("Info Menu");
  InfoMenuController* menu = Menu();
  // 1.5 m a tile: 2001 tiles are 3001.5 m, an exact half that goes to the even 3002; 333 tiles are 499.5 m -> 500.
  EXPECT_EQ(Label(menu->coinsLabel), "1234");
  EXPECT_EQ(Label(menu->totalCoinsLabel), "5678");
  EXPECT_EQ(Label(menu->killedEnemiesLabel), "87");
  EXPECT_EQ(Label(menu->destroyedObstaclesLabel), "41");
  EXPECT_EQ(Label(menu->distanceTraveledLabel), GameData::instance->GetTraveledDistanceTextWithoutUnit(2001));
  EXPECT_EQ(Label(menu->distanceTraveledLabel), "3002");
  EXPECT_EQ(Label(menu->recordDistanceTraveledLabel), "500");
  EXPECT_EQ(Label(menu->maxMultiplierLabel), "\u00d79");
}

TEST_F(InfoMenu, AConfirmedResetClearsTheProgressAndKeepsSwitchesTutorialsAndColours) {
  WriteSave(SEASONED_SAVE);
  Open("Info Menu");
  GameState::instance->showJumpTutorial = true;
  InfoMenuController* menu = Menu();
  Tap(menu->resetButton.Get());
  ASSERT_TRUE(QuestionShown());
  EXPECT_EQ(SavedText(), SEASONED_SAVE) << "the question alone changes nothing";
  Tap(menu->yesButton.Get());
  EXPECT_FALSE(QuestionShown());

  const Json saved = Saved();
  const struct {
    const char* field;
    Json value;
  } expected[] = {
      // Back to a new player's values (the "Game State" template's record): a spare life included, so
      // a reset player is no worse off than a new one.
      {"coins", 0}, {"killedEnemies", 0}, {"destroyedObstacles", 0}, {"tilesTraveled", 0}, {"recordRunTilesTraveled", 0},
      {"maxMultiplier", 1}, {"totalCoins", 0}, {"speedLevel", 1}, {"livesLevel", 1}, {"furyLevel", 0}, {"bonusLevel", 0},
      {"attack1Level", 1}, {"attack2Level", 1}, {"attack3Level", 1}, {"attack4Level", 1}, {"jumpLevel", 0},
      {"jumpAttackLevel", 0}, {"doubleJumpAttackLevel", 0}, {"rollAttackLevel", 0},
      // Kept as they were.
      {"sfxEnabled", false}, {"musicEnabled", false}, {"jumpTutorialCompleted", true}, {"attackTutorialCompleted", true},
      {"skinCustomization", "Bronze"}, {"pantsCustomization", "Crimson"}, {"weaponCustomization", "Gold"},
      {"hairCustomization", "Flame"}, {"jewelryCustomization", "Jade"},
  };
  for (const auto& e : expected) EXPECT_EQ(saved.at(e.field), e.value) << e.field;
  EXPECT_EQ(saved.size(), 28u);
  EXPECT_EQ(Label(menu->coinsLabel), "0") << "the labels show the new values at once";
  EXPECT_EQ(Label(menu->maxMultiplierLabel), "\u00d71");
  EXPECT_FALSE(GameState::instance->showJumpTutorial) << "the jump is gone, so its hint is too";
}

TEST_F(InfoMenu, AnsweringNoKeepsEverything) {
  WriteSave(SEASONED_SAVE);
  Open("Info Menu");
  InfoMenuController* menu = Menu();
  Tap(menu->resetButton.Get());
  Tap(menu->noButton.Get());
  EXPECT_FALSE(QuestionShown());
  EXPECT_EQ(SavedText(), SEASONED_SAVE);
  EXPECT_EQ(Label(menu->coinsLabel), "1234");
}

TEST_F(InfoMenu, TheBackKeyClosesTheQuestionFirstThenLeavesForMain) {
  Open("Info Menu");
  // A Ref reads as null once its controller is destroyed, so it can still be asked after the scene
  // has changed.
  Ref<InfoMenuController> menu(Menu());
  Tap(menu->resetButton.Get());
  ASSERT_TRUE(menu->IsInResetQuestion());

  PressKey(Key::Escape);
  ASSERT_NE(menu.Get(), nullptr) << "closing the question does not leave";
  EXPECT_FALSE(menu->IsInResetQuestion());
  EXPECT_FALSE(QuestionShown());
  EXPECT_FALSE(menu->IsUiLocked());
  // As many frames as the real exit below is given, so a departure wrongly begun by the first
  // press would show.
  Frames(90);
  EXPECT_FALSE(MainSceneLoaded());

  PressKey(Key::Escape);
  EXPECT_EQ(GameState::instance->mainFadeType, GameState::MainFadeType::Skills);
  Frames(90);
  EXPECT_TRUE(MainSceneLoaded());
  EXPECT_EQ(menu.Get(), nullptr);
}

TEST_F(InfoMenu, LeavingLocksTheMenuSoNothingElseCanBePressed) {
  WriteSave(SEASONED_SAVE);
  Open("Info Menu");
  Ref<InfoMenuController> menu(Menu());
  menu->OnBackButton();
  EXPECT_TRUE(menu->IsUiLocked());
  // The lock also switches off input on the menu's canvas.
  EXPECT_FALSE(menu->infoMenu.Get()->GetComponent<Canvas>()->inputEnabled);
  Frame();
  // The frame may already have replaced the scene, and Tap runs three more, so the menu is checked
  // before and after it.
  if (menu.Get()) {
    Tap(menu->resetButton.Get());
    if (menu.Get()) EXPECT_FALSE(menu->IsInResetQuestion()) << "a locked menu takes no more presses";
  }
  Frames(90);
  EXPECT_TRUE(MainSceneLoaded());
  EXPECT_EQ(SavedText(), SEASONED_SAVE) << "leaving writes nothing";
}

}  // namespace
}  // namespace grondel::testing
