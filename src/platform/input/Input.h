#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/Gamepads.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"
#include "platform/input/Key.h"

namespace grondel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen (or the left mouse button, which acts as touch 0). Positions are screen pixels
/// of the picture, origin bottom-left, y up.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  /// Movement since the previous frame.
  Vec2 deltaPosition;
};

/// Reads the input of each frame: events queued from code or held over from the last frame, the window's
/// events (when live), then the scripted events due in this frame. Touches keep their phase for one frame: a touch that began and ended within one frame shows as
/// Began in that frame and as Ended in the next, so no tap is lost. Keys pressed and released within one
/// frame still count as pressed in that frame.
class InputSystem : public EngineSystem {
 public:
  InputSystem();

  /// Live input reads the window's events and the gamepads; headless runs read only scripted events
  /// (a pad left plugged in must not change a replay).
  void SetLive(bool live);
  bool IsLive() const { return live_; }
  /// Replays a script; its frame numbers count this system's frames, the first being 0.
  void SetScript(InputScript script);
  /// Every event applied from now on is appended to `sink` (which must outlive the system).
  void RecordInto(std::vector<ScriptedInputEvent>* sink) { record_ = sink; }

  void BeginFrame() override;
  /// Applies one event now (as if it had arrived in this frame).
  void Apply(const InputEvent& event);
  /// Applies an event at the start of the next frame (an autoplayer, tests).
  void Queue(const InputEvent& event) { queued_.push_back(event); }
  /// The frame being read: 0 in the first frame.
  long Frame() const { return frame_ - 1; }

  std::span<const Touch> Touches() const { return {touches_.data(), touchCount_}; }
  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return down_[Index(key)]; }
  bool GetKeyUp(Key key) const { return up_[Index(key)]; }
  bool AnyKey() const { return heldCount_ > 0; }
  bool AnyKeyDown() const { return anyDown_; }
  bool IsPaused() const { return paused_; }
  /// Gamepads open now (live input only).
  int GamepadCount() const { return gamepads_.Count(); }
  /// Touches begun since the start: the page times a touch from its event to the frame that reads it.
  long TouchesBegun() const { return touchesBegun_; }

 private:
  static constexpr size_t MAX_TOUCHES = 16;
  static size_t Index(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < static_cast<size_t>(Key::Count) ? i : 0;
  }
  void PollWindow();
  Touch* FindTouch(int id);
  void SetPaused(bool paused);

  bool live_ = false;
  Gamepads gamepads_;
  long frame_ = 0;
  InputScript script_;
  size_t nextScripted_ = 0;
  std::vector<ScriptedInputEvent>* record_ = nullptr;
  std::vector<InputEvent> queued_;

  std::array<Touch, MAX_TOUCHES> touches_{};
  size_t touchCount_ = 0;
  /// Touches that ended in the frame they began: they end at the start of the next frame.
  std::array<int, MAX_TOUCHES> pendingEnds_{};
  size_t pendingEndCount_ = 0;
  /// Where each touch was at the start of the frame.
  std::array<Vec2, MAX_TOUCHES> startPositions_{};
  /// SDL finger ids of the fingers down, by our touch id (mouse is 0, fingers from 1).
  std::array<long long, MAX_TOUCHES> fingers_{};

  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<size_t>(Key::Count)> down_{};
  std::array<bool, static_cast<size_t>(Key::Count)> up_{};
  int heldCount_ = 0;
  bool anyDown_ = false;
  bool mouseDown_ = false;
  bool paused_ = false;
  long touchesBegun_ = 0;
};

/// The input of the current engine's frame, for game code. Without an input system everything reads as
/// idle (no touches, no keys).
class Input {
 public:
  static int TouchCount();
  /// The touch at an index in 0 .. TouchCount() − 1.
  static Touch GetTouch(int index);
  static std::span<const Touch> Touches();
  /// Held now.
  static bool GetKey(Key key);
  /// Pressed in this frame.
  static bool GetKeyDown(Key key);
  /// Released in this frame.
  static bool GetKeyUp(Key key);
  /// Any key held.
  static bool AnyKey();
  /// Any key pressed in this frame.
  static bool AnyKeyDown();
  /// The screen size in pixels (the picture's).
  static int ScreenWidth();
  static int ScreenHeight();
  /// The application is in the background (window minimised or without focus, or the phone's app
  /// switched away).
  static bool IsPaused();
};

}  // namespace grondel
