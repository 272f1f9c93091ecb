#include "game/MainSceneFixture.h"
#include "platform/ui/Ui.h"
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

}  // namespace
}  // namespace grondel::testing
