#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Screen.h"

namespace grondel {
namespace {

/// A live input system and one of SDL's virtual gamepads: the real controller path (device events,
/// button and axis events) without a pad on the machine.
class VirtualGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    engine.System<InputSystem>().SetLive(true);
    Frame();  // the subsystem is up; nothing is plugged in yet
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
  }
  void Plug() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_TRUE(joystick) << SDL_GetError();
    Frame();
  }
  void Unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    Frame();
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    Frame();
  }
  void Stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    Frame();
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  InputSystem& System() { return engine.System<InputSystem>(); }

  Engine engine;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualGamepad, ArrivesPressesItsButtonsAsKeysAndLetsGoWhenUnplugged) {
  EXPECT_EQ(System().GamepadCount(), 0) << "no gamepad is not an error";
  Plug();
  EXPECT_EQ(System().GamepadCount(), 1) << "plugged in while the game runs";

  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(Input::GetKeyDown(Key::PadA));
  EXPECT_TRUE(Input::AnyKeyDown()) << "a pad's button is a key like the others";
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(Input::GetKeyUp(Key::PadA));

  Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(Input::GetKey(Key::PadStart));
  Unplug();
  EXPECT_EQ(System().GamepadCount(), 0);
  EXPECT_FALSE(Input::GetKey(Key::PadStart)) << "a button held when the pad left is let go";
}

TEST_F(VirtualGamepad, TheLeftStickHoldsTheDirectionsPastHalfWayAndLetsGoNearTheMiddle) {
  Plug();
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // about a third: nothing yet
  EXPECT_FALSE(Input::GetKey(Key::PadRight));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 26000);
  EXPECT_TRUE(Input::GetKeyDown(Key::PadRight));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 14000);  // back under the press point, above the release point
  EXPECT_TRUE(Input::GetKey(Key::PadRight));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 3000);
  EXPECT_FALSE(Input::GetKey(Key::PadRight));
  Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // SDL's y grows downwards
  EXPECT_TRUE(Input::GetKeyDown(Key::PadUp));
}

TEST(ScriptedGamepad, PadButtonsAreKeysOfTheInputFiles) {
  Screen::SetSize(1280, 720);
  Engine engine;
  engine.System<InputSystem>().SetScript(InputScript::Parse("1 key down PadY\n2 key up PadY\n", "pad.input"));
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetKeyDown(Key::PadY));
  EXPECT_EQ(InputScript::Format(3, InputEvent::KeyDown(Key::PadLeftShoulder)), "3 key down PadLeftShoulder");
}

}  // namespace
}  // namespace grondel
