#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/FullScreenText.h"
#include "game/MainSceneFixture.h"
#include "game/OptionToggleButton.h"
#include "game/TutorialPanel.h"
#include "platform/render/Material.h"
#include "platform/ui/Ui.h"
#include "transition/FadeController.h"
#include "transition/SceneTransition.h"

namespace grondel {
namespace {

using testing::MainSceneTest;
using testing::MainSceneWithoutMenusTest;

// The values fit 2t² up to one half and 1 - 2(1 - t)² beyond: 0.25 gives 0.125 and 0.75 gives
// 0.875. At 1.5 the second branch falls back to 0.5, so a caller that runs past 1 has to limit t
// itself.
TEST(FadeController, QuadraticInOutEasesBothWaysAndIsNotClamped) {
  struct Case {
    float t, q;
  } cases[] = {{0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1.0f, 1.0f}, {1.5f, 0.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(FadeController::QuadraticInOut(c.t), c.q) << c.t;
}

TEST_F(MainSceneTest, AFadeOutReachesFullCoverHoldsItAndCallsItsEndEveryFrame) {
  int ends = 0;
  FadeController* fade = Game().Transition().FadeOut({Color::Black(), 1.0f}, [&] { ++ends; });
  ASSERT_TRUE(fade);
  Seconds(0.5f);
  EXPECT_NEAR(fade->GetImage()->color.a, 0.5f, 0.02f);
  EXPECT_EQ(ends, 0);
  // Sixty steps of 1/60 s add up to a hair below 1 in single precision: the end comes one frame later.
  Seconds(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(fade->GetImage()->color.a, 1.0f);
  EXPECT_GE(ends, 1);
  const int endsAtOne = ends;
  Seconds(0.5f);  // t = 1.5: the bare curve would be back at 0.5
  EXPECT_FLOAT_EQ(fade->GetImage()->color.a, 1.0f) << "holds full cover";
  EXPECT_EQ(ends, endsAtOne + 30) << "every frame step until the scene changes";
}

TEST_F(MainSceneTest, AFadeInClearsTheScreenAndDestroysItselfInTheFrameItEnds) {
  Seconds(1.0f);  // the scene's own opening fade
  int ends = 0;
  FadeController* fade = Game().Transition().FadeIn({Color::White(), 1.0f});
  fade->onFadeEnd.Subscribe([&] { ++ends; });
  Ref<Entity> entity = &fade->GetEntity();
  Seconds(0.5f);
  EXPECT_NEAR(fade->GetImage()->color.a, 0.5f, 0.02f);
  Seconds(0.5f);
  Frames(1);
  EXPECT_FALSE(entity) << "destroyed at the end of the frame that passed 1";
  EXPECT_EQ(ends, 1);
}

// How "Main" was reached picks its opening fade: each way its own colour and length (set apart here, as
// the scene's skills and game-over fades are both white).
TEST_F(MainSceneTest, TheSceneOpensWithTheFadeOfTheWayItWasReached) {
  using Type = GameState::MainFadeType;
  const struct Case {
    Type type;
    Color color;
    float duration;
  } cases[] = {{Type::First, {0.1f, 0.2f, 0.3f, 1.0f}, 0.7f},
               {Type::Skills, {0.4f, 0.5f, 0.6f, 1.0f}, 0.4f},
               {Type::GameOver, {0.7f, 0.8f, 0.9f, 1.0f}, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    GameState::instance->mainFadeType = c.type;
    engine.Scenes().LoadNow("Main");
    // Created, not yet set up: the opening fade is made at the set-up, in the next frame.
    GameController& game = Game();
    game.firstFadeInColor = cases[0].color;
    game.firstFadeInDuration = cases[0].duration;
    game.skillsFadeInColor = cases[1].color;
    game.skillsFadeDuration = cases[1].duration;
    game.gameOverFadeInColor = cases[2].color;
    game.gameOverFadeInDuration = cases[2].duration;
    Frames(1);
    std::vector<FadeController*> fades;
    Game().fadeImageParent->GetComponentsInChildren(fades, true);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_TRUE(fades[0]->fadeIn);
    const Color shown = fades[0]->GetImage()->color;
    EXPECT_FLOAT_EQ(shown.r, c.color.r);
    EXPECT_FLOAT_EQ(shown.g, c.color.g);
    EXPECT_FLOAT_EQ(shown.b, c.color.b);
    EXPECT_FLOAT_EQ(fades[0]->fadeSpeed, 1.0f / c.duration);
  }
}

// Without a fade template there is nothing to wait for: the scene is asked for at once, and only once.
TEST_F(MainSceneTest, WithoutAFadeImageALeaveLoadsAtOnceAndOnce) {
  SceneTransition transition;
  int left = 0;
  SceneTransition::Leaving leaving;
  leaving.arrival = GameState::MainFadeType::Skills;
  leaving.onLeave = [&] { ++left; };
  EXPECT_EQ(transition.LeaveFor("Main", {Color::Black(), 1.0f}, leaving), nullptr);
  EXPECT_EQ(transition.PendingScene(), "Main");
  EXPECT_EQ(left, 1);
  EXPECT_EQ(GameState::instance->mainFadeType, GameState::MainFadeType::Skills);
  EXPECT_FALSE(transition.Load("Info Menu")) << "one scene change per transition";
  EXPECT_EQ(transition.PendingScene(), "Main");
}

// The opening fade takes a second to clear, but the menu under it is there from the first frame: a tap on
// Play while it still covers the screen starts the intro, as one after it does.
TEST_F(MainSceneTest, ATapOnPlayDuringTheOpeningFadeCounts) {
  for (const int frame : {2, 30, 55, 90}) {
    SCOPED_TRACE("tap at frame " + std::to_string(frame));
    engine.Scenes().LoadNow("Main");
    Frames(frame - 1);
    ASSERT_EQ(Game().GetState(), GameController::State::Menu);
    const bool fading = frame < 60;
    std::vector<FadeController*> fades;
    Game().fadeImageParent->GetComponentsInChildren(fades, true);
    EXPECT_EQ(!fades.empty(), fading) << "the opening fade still covers the screen";
    const Rect r = Game().playButton->ScreenRect();
    const Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    Queue(InputEvent::TouchDown(0, p));
    Frames(1);
    Queue(InputEvent::TouchUp(0, p));
    Frames(2);
    EXPECT_EQ(Game().GetState(), GameController::State::Starting);
  }
}

TEST_F(MainSceneWithoutMenusTest, AMenuSceneRequestedAgainByTheHoldingFadeIsLoadedOnce) {
  // The menu scenes are not there yet: a stand-in file of the same name.
  const std::string path = SceneManager::ScenePath("Skills Menu");
  // The test deletes this path afterwards, so it stops here rather than overwrite and remove a
  // real scene file.
  ASSERT_FALSE(std::filesystem::exists(path)) << "this test stands in for a scene that does not exist";
  { std::ofstream(path) << R"({"entities": [{"name": "Tent"}]})"; }
  Game().skillsButton->Click();
  // The fade (0.3 s) ends and calls its handler; the scene changes at the end of that frame.
  Seconds(0.4f);
  std::filesystem::remove(path);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Skills Menu");
  size_t loads = 0;
  for (size_t at = Log::Captured().find("scene \"Skills Menu\""); at != std::string::npos;
       at = Log::Captured().find("scene \"Skills Menu\"", at + 1)) {
    ++loads;
  }
  // The wait of 24 frames goes past the 18 of the fade, and the repeated end calls still add up to
  // one load.
  EXPECT_EQ(loads, 1u);
  // From here on Game() must not be called, as it dereferences the instance.
  EXPECT_FALSE(GameController::instance) << "cleared with the scene";
}

TEST_F(MainSceneTest, TheFullScreenTextFadesOnUnscaledTimeWhileTheGameIsPaused) {
  FullScreenText& text = *Game().fsTextPanel;
  Time::SetTimeScale(0.0f);
  text.ShowText("hello", 1.0f);
  EXPECT_EQ(text.GetText()->color.a, 0.0f);
  Seconds(0.5f);
  EXPECT_NEAR(text.GetText()->color.a, 0.5f * text.textBaseAlpha, 0.02f);
  // Hiding while still fading in starts from full alpha.
  text.HideText(1.0f);
  Frames(1);
  // One frame into the hiding the alpha is 59/60 of the base; had it started from the half-shown
  // text, it would be near one half.
  EXPECT_NEAR(text.GetText()->color.a, text.textBaseAlpha * (1.0f - DT), 0.01f);
  Seconds(1.0f);
  EXPECT_EQ(text.GetState(), FullScreenText::State::Hidden);
  EXPECT_FALSE(text.GetEntity().IsActiveSelf());
  // The time scale is static, so it is put back rather than left at 0.
  Time::SetTimeScale(1.0f);
}

TEST_F(MainSceneTest, TheJumpTutorialFadesStepByStepAndIsCompletedAtTheLastStep) {
  GameState::instance->showJumpTutorial = true;
  // Three jumps make each one take a third off the opacity: 1, 2/3, 1/3, and the third hides the
  // panel.
  Game().jumpsToCompleteTutorial = 3;
  Game().playButton->Click();
  Game().StartRun();
  Entity& panelEntity = *Game().jumpTutorialPanel;
  TutorialPanel& panel = *panelEntity.GetComponent<TutorialPanel>();
  ASSERT_TRUE(panelEntity.IsActiveSelf());
  EXPECT_TRUE(Game().attackTutorialPanel->IsActiveSelf()) << "both hints may show at once";
  EXPECT_FLOAT_EQ(panel.GetOpacity(), 1.0f);
  Game().OnJump();
  EXPECT_FLOAT_EQ(panel.GetOpacity(), 2.0f / 3.0f);
  Game().OnJump();
  EXPECT_FLOAT_EQ(panel.GetOpacity(), 1.0f / 3.0f);
  // The blink swings between 0.3 and 1, and the material's alpha is the product.
  Seconds(0.5f);
  EXPECT_NEAR(panel.GetBlinkOpacity(), 1.0f, 0.05f);
  // At an opacity of 1/3 and a blink near 1, the alpha comes to about 0.33.
  EXPECT_NEAR(panel.GetMaterialInstance()->GetMainColor().a, panel.GetOpacity() * panel.GetBlinkOpacity(), 1e-5f);
  Game().OnJump();
  EXPECT_FALSE(panelEntity.IsActiveSelf());
  EXPECT_TRUE(GameState::instance->saveData.jumpTutorialCompleted);
  EXPECT_FALSE(GameState::instance->saveData.attackTutorialCompleted);

  Game().OnGameOver(false);
  EXPECT_FALSE(Game().attackTutorialPanel->IsActiveSelf()) << "hidden at game over, not completed";
  EXPECT_FALSE(GameState::instance->saveData.attackTutorialCompleted);
}

TEST_F(MainSceneTest, TheSoundSwitchShowsItsStateAndStoresItInTheSaveFile) {
  OptionToggleButton& toggle = *Game().sfxButton->GetComponent<OptionToggleButton>();
  EXPECT_TRUE(toggle.toggled);
  EXPECT_EQ(Game().sfxButton->GetComponent<Image>()->sprite, toggle.onSprite);
  Game().sfxButton->Click();
  EXPECT_FALSE(toggle.toggled);
  EXPECT_EQ(Game().sfxButton->GetComponent<Image>()->sprite, toggle.offSprite);
  // The click alone writes the file, with no frame in between. The search text has no space after
  // the colon, so it depends on the compact form of the saved JSON.
  EXPECT_NE(SaveText().find("\"sfxEnabled\":false"), std::string::npos) << SaveText();
  Game().musicButton->Click();
  EXPECT_NE(SaveText().find("\"musicEnabled\":false"), std::string::npos) << SaveText();
}

}  // namespace
}  // namespace grondel
