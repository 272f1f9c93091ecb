#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/DataError.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Screen.h"

namespace grondel {

/// Writes down the application-pause notifications it receives.
class PauseListener : public Component {
  GRONDEL_COMPONENT(PauseListener)
 public:
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};
void PauseListener::Describe(TypeBuilder<PauseListener>&) {}

namespace {

/// An engine with an input system replaying a script.
struct ScriptedRun {
  // The screen size is set first because it is shared between tests and script positions may be
  // scaled to it.
  explicit ScriptedRun(const std::string& script) {
    Screen::SetSize(1280, 720);
    engine.System<InputSystem>().SetScript(InputScript::Parse(script, "test.input"));
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  Engine engine;
};

std::string Phases() {
  std::string s;
  for (const Touch& t : Input::Touches()) {
    // Indexed by the numeric value of the phase, so the order must follow the enumerators.
    static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    if (!s.empty()) s += ",";
    s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
  }
  return s;
}

TEST(ScriptedInput, TouchesGoThroughTheirPhasesInTheFramesOfTheScript) {
  ScriptedRun run(R"(
    # a press with a drag, and a second finger tapping while it is down
    1 touch down 0 100 200
    3 touch move 0 110 205
    4 touch down 1 900 300
    5 touch up 1 900 300
    6 touch up 0 120 205
  )");
  // The index is the frame number. A finger with no event in a frame is stationary, and a lifted
  // finger is still listed as ended for one frame before it disappears, so finger 0 ends in frame
  // 6 and the list is empty in frame 7.
  const struct {
    const char* phases;
  } frames[] = {{""}, {"0:began"}, {"0:stationary"}, {"0:moved"}, {"0:stationary,1:began"},
                {"0:stationary,1:ended"}, {"0:ended"}, {""}};
  for (size_t f = 0; f < std::size(frames); ++f) {
    run.Frame();
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_EQ(Phases(), frames[f].phases);
    // The finger went down at (100, 200) and moved to (110, 205) in this frame, which gives the
    // delta (10, 5).
    if (f == 3) {
      EXPECT_EQ(Input::GetTouch(0).position, (Vec2{110, 205}));
      EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, 5}));
    }
  }
}

TEST(ScriptedInput, ATapWithinOneFrameIsSeenBeginningThenEnding) {
  // Both events belong to frame 2, yet a touch shows one phase per frame. The third call reports
  // the beginning, the fourth the end at the lift's own position, and the fifth no touch.
  ScriptedRun run("2 touch down 0 10 10\n2 touch up 0 12 10\n");
  run.Frame();
  run.Frame();
  run.Frame();
  EXPECT_EQ(Phases(), "0:began");
  run.Frame();
  EXPECT_EQ(Phases(), "0:ended");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{12, 10}));
  run.Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(ScriptedInput, ALiftAndAPressWithinOneFrameEndTheTouchThenBeginItAgain) {
  // The lift and the new press share frame 2 and the same finger. The end is reported in frame 2
  // and the new beginning waits until frame 3, so neither is lost.
  ScriptedRun run("0 touch down 0 10 10\n2 touch up 0 10 10\n2 touch down 0 50 50\n");
  const char* frames[] = {"0:began", "0:stationary", "0:ended", "0:began", "0:stationary"};
  for (size_t f = 0; f < std::size(frames); ++f) {
    run.Frame();
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_EQ(Phases(), frames[f]);
  }
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{50, 50}));
}

TEST(ScriptedInput, KeysArePressedHeldAndReleasedInTheirFrames) {
  ScriptedRun run(R"(
    0 key down C
    2 key up C
    3 key down V
    3 key up V
    4 key down Escape
    4 key down B
  )");
  // A held key counts from its press up to, but not including, the frame of its release. V goes
  // down and up within frame 3, so GetKeyDown and AnyKeyDown see it while AnyKey does not.
  struct Expect {
    bool cDown, cHeld, cUp, vDown, escDown, bDown, any, anyDown;
  } frames[] = {
      {true, true, false, false, false, false, true, true},    // 0: C pressed
      {false, true, false, false, false, false, true, false},  // 1: C held
      {false, false, true, false, false, false, false, false}, // 2: C released
      {false, false, false, true, false, false, false, true},  // 3: V pressed and released at once
      {false, false, false, false, true, true, true, true},    // 4: two keys at once
      {false, false, false, false, false, false, true, false}, // 5: both held
  };
  for (size_t f = 0; f < std::size(frames); ++f) {
    run.Frame();
    SCOPED_TRACE("frame " + std::to_string(f));
    const Expect& e = frames[f];
    EXPECT_EQ(Input::GetKeyDown(Key::C), e.cDown);
    EXPECT_EQ(Input::GetKey(Key::C), e.cHeld);
    EXPECT_EQ(Input::GetKeyUp(Key::C), e.cUp);
    EXPECT_EQ(Input::GetKeyDown(Key::V), e.vDown);
    EXPECT_EQ(Input::GetKeyDown(Key::Escape), e.escDown);
    EXPECT_EQ(Input::GetKeyDown(Key::B), e.bDown);
    EXPECT_EQ(Input::AnyKey(), e.any);
    EXPECT_EQ(Input::AnyKeyDown(), e.anyDown);
  }
}

TEST(ScriptedInput, PauseAndResumeReachComponentsOnceEach) {
  // The second pause arrives when the application is already paused and must not notify again, so
  // three script lines give two notifications.
  ScriptedRun run("1 pause\n1 pause\n3 resume\n");
  auto* listener = run.engine.CreateEntity("Listener")->AddComponent<PauseListener>();
  run.Frame();
  EXPECT_FALSE(Input::IsPaused());
  run.Frame();
  EXPECT_TRUE(Input::IsPaused());
  run.Frame();
  run.Frame();
  EXPECT_FALSE(Input::IsPaused());
  EXPECT_EQ(listener->seen, (std::vector<bool>{true, false}));
}

TEST(ScriptedInput, PositionsTakenOnAnotherScreenAreScaled) {
  // The script's screen is half the test's 1280 x 720 in both directions, so (320, 90) doubles to
  // (640, 180).
  ScriptedRun run("screen 640 360\n0 touch down 0 320 90\n");
  run.Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{640, 180}));
}

TEST(ScriptedInput, ARecordingReplaysToTheSameEvents) {
  // The input system is given a pointer to this list, so it is declared outside the block and
  // outlives the engine that fills it.
  std::vector<ScriptedInputEvent> recorded;
  {
    ScriptedRun run("1 key down Space\n2 touch down 0 1.5 2.25\n3 touch move 0 4 5\n4 touch up 0 4 5\n5 key up Space\n6 pause\n7 resume\n8 resize 800 600\n");
    run.engine.System<InputSystem>().RecordInto(&recorded);
    // Ten frames play frames 0 to 9, enough to reach the last event in frame 8.
    for (int i = 0; i < 10; ++i) run.Frame();
  }
  std::string text;
  for (const auto& e : recorded) text += InputScript::Format(e.frame, e.event) + "\n";
  const InputScript again = InputScript::Parse(text, "recorded");
  ASSERT_EQ(again.events.size(), 8u);
  for (size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE(text);
    EXPECT_EQ(again.events[i].frame, recorded[i].frame);
    // Events are compared in their text form, which covers the kind, the finger and fractional
    // positions such as 1.5 2.25.
    EXPECT_EQ(InputScript::Format(again.events[i].frame, again.events[i].event), InputScript::Format(recorded[i].frame, recorded[i].event));
  }
  EXPECT_EQ(recorded[0].frame, 1);
  EXPECT_EQ(recorded[7].frame, 8);
  EXPECT_EQ(Screen::Width(), 800);
  // The script's resize left the shared screen at 800 x 600, so the usual size is put back for
  // later tests.
  Screen::SetSize(1280, 720);
}

TEST(ScriptedInput, BrokenLinesAreReportedWithTheirLineNumber) {
  const struct {
    const char* text;
    const char* line;
    const char* reason;
  } cases[] = {
      {"x key down C", "line 1", "expected a frame number"},
      {"1 key down C\n\n0 key up C", "line 3", "comes after frame 1"},
      {"1 key press C", "line 1", "key down NAME"},
      {"1 key down Q2", "line 1", "unknown key \"Q2\""},
      {"1 touch down 0 5", "line 1", "touch down|move|up"},
      {"1 jump", "line 1", "unknown event \"jump\""},
      {"1 quit now", "line 1", "unexpected \"now\""},
      {"screen 0 720", "line 1", "screen WIDTH HEIGHT"},
      {"-4 quit", "line 1", "expected a frame number"},
      // Bounds: frames as the command line's, sizes as the window's.
      {"99999999999999999999 quit", "line 1", "expected a frame number from 0 to 9223372036854775807"},
      {"+5 quit", "line 1", "expected a frame number"},
      {"1 resize 16384 16384", "line 1", "resize WIDTH HEIGHT\" of 16 to 8192 pixels"},
      {"1 resize 8 600", "line 1", "resize WIDTH HEIGHT"},
      {"1 resize 800 4294967896", "line 1", "resize WIDTH HEIGHT"},
      {"screen 1280 99999", "line 1", "screen WIDTH HEIGHT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      InputScript::Parse(c.text, "bad.input");
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), "bad.input");
      EXPECT_EQ(e.Pointer(), c.line);
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
    }
  }
  EXPECT_THROW(InputScript::Load("/nonexistent/dir/file.input"), DataError);

  // A huge word is shown by its start and its length, not echoed whole.
  const std::string name(1 << 20, 'Z');
  try {
    InputScript::Parse("1 key down " + name, "bad.input");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_LT(e.Reason().size(), 200u);
    EXPECT_NE(e.Reason().find("ZZZZ... (1048576 characters)"), std::string::npos) << e.Reason();
  }
  EXPECT_EQ(InputScript::Parse("1 resize 8192 16\n9223372036854775807 quit", "ok.input").events.size(), 2u);
}

TEST(ScriptedInput, WithoutAnInputSystemEverythingIsIdle) {
  Engine engine;
  engine.Frame(0.016f);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::AnyKey());
  EXPECT_FALSE(Input::GetKeyDown(Key::C));
  // With no touches, index 3 still yields a touch with finger 0.
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
}

}  // namespace
}  // namespace grondel
