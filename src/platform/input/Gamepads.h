#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace grondel {

/// The gamepads plugged in, through SDL's game controller API (its layout of buttons, whatever the
/// pad's make): opened when they arrive (also those plugged in before the start) and closed when they
/// leave, each button a key (Key::PadA, ...), the left stick a second direction pad. No gamepad is not an
/// error. Every pad feeds the same keys, so two pads act as one.
class Gamepads {
 public:
  /// How far the stick must go to press a direction, and how far back to release it (so that a stick
  /// held near the threshold does not chatter).
  static constexpr float STICK_PRESS = 0.5f;
  static constexpr float STICK_RELEASE = 0.35f;

  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  /// Starts SDL's game controller subsystem; false (with a log line) when it cannot start.
  bool Start();
  bool IsStarted() const { return started_; }
  /// Turns a controller event into key events for `emit`; false for events that are not a pad's.
  bool Handle(const SDL_Event& event, const std::function<void(const InputEvent&)>& emit);
  int Count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    int instanceId = -1;
    /// Directions held by the stick: up, down, left, right.
    std::array<bool, 4> stick{};
    /// Buttons held, one bit per SDL button.
    unsigned buttons = 0;
  };
  void Open(int deviceIndex);
  void Close(int instanceId, const std::function<void(const InputEvent&)>& emit);
  Pad* Find(int instanceId);

  std::vector<Pad> pads_;
  bool started_ = false;
};

}  // namespace grondel
