#include "game/MainSceneFixture.h"
#include "game/QuitQuestion.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "world/CameraController.h"

namespace grondel::testing {
namespace {

using State = GameController::State;

class GamepadInMain : public MainSceneTest {
 protected:
  void Press(Key key) {
    Queue(InputEvent::KeyDown(key));
    Frames(1);
    Queue(InputEvent::KeyUp(key));
    Frames(1);
  }
};

TEST_F(GamepadInMain, StartPausesARunAndAnyPadButtonGoesOn) {
  Game().playButton->Click();
  Game().StartRun();
  Press(Key::PadStart);
  EXPECT_EQ(Game().GetState(), State::Paused);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Press(Key::PadA);
  EXPECT_EQ(Game().GetState(), State::Run);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GamepadInMain, YAndTheShouldersUnleashTheFury) {
  for (const Key key : {Key::PadY, Key::PadLeftShoulder, Key::PadRightShoulder}) {
    SCOPED_TRACE(std::string(KeyName(key)));
    engine.Scenes().LoadNow("Main");
    Frames(1);
    Game().playButton->Click();
    Game().StartRun();
    Frames(2);
    ASSERT_TRUE(CameraController::instance);
    EXPECT_FALSE(CameraController::instance->furyShake.IsContinuous());
    Press(key);
    EXPECT_TRUE(CameraController::instance->furyShake.IsContinuous()) << "the fury's shake has begun";
    EXPECT_GT(Game().GetEffectiveSpeedMultiplier(), Game().GetSpeedMultiplier()) << "and its speed";
  }
}

TEST_F(GamepadInMain, ThePadWalksTheMainMenuWithAVisibleFocusAndAPresses) {
  Seconds(1.5f);
  UiSystem& ui = *engine.GetSystem<UiSystem>();
  EXPECT_EQ(ui.Focused(), nullptr) << "no focus shows before the pad is used";
  Press(Key::PadA);
  EXPECT_EQ(ui.Focused(), Game().playButton.Get()) << "the first A shows the focus on Play, and presses nothing";
  EXPECT_EQ(Game().GetState(), State::Menu);
  Press(Key::PadDown);
  EXPECT_EQ(ui.Focused(), Game().skillsButton.Get());
  Press(Key::PadRight);
  EXPECT_EQ(ui.Focused(), Game().infoButton.Get());
  Press(Key::PadUp);
  EXPECT_EQ(ui.Focused(), Game().playButton.Get());

  // A dialog in front takes the focus: the menu behind it cannot be reached.
  Press(Key::PadBack);
  QuitQuestion& question = *engine.Find("Quit Question")->GetComponent<QuitQuestion>();
  ASSERT_TRUE(question.IsOpen());
  Press(Key::PadRight);
  Press(Key::PadLeft);
  EXPECT_EQ(ui.Focused(), question.yesButton.Get());
  Press(Key::PadRight);
  EXPECT_EQ(ui.Focused(), question.noButton.Get());
  Press(Key::PadA);
  EXPECT_FALSE(question.IsOpen()) << "A pressed Stay";

  Press(Key::PadUp);
  Press(Key::PadDown);
  Press(Key::PadUp);
  EXPECT_EQ(ui.Focused(), Game().playButton.Get());
  Press(Key::PadA);
  EXPECT_EQ(Game().GetState(), State::Starting) << "A on Play starts the intro";
  Queue(InputEvent::TouchDown(0, {10, 10}));
  Frames(1);
  EXPECT_EQ(ui.Focused(), nullptr) << "a touch hides the focus";
}

}  // namespace
}  // namespace grondel::testing
