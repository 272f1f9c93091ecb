#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace grondel {

/// One thing that happened to the program's input, as the input system applies it and as scripted input
/// files hold it. Touch positions are screen pixels, origin bottom-left, y up.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Pause, Resume, Quit, Resize };
  Kind kind = Kind::KeyDown;
  Key key = Key::None;
  int touchId = 0;
  Vec2 position;
  /// Resize: the new screen size.
  int width = 0;
  int height = 0;

  static InputEvent KeyDown(Key k) { return {Kind::KeyDown, k}; }
  static InputEvent KeyUp(Key k) { return {Kind::KeyUp, k}; }
  static InputEvent TouchDown(int id, Vec2 p) { return {Kind::TouchDown, Key::None, id, p}; }
  static InputEvent TouchMove(int id, Vec2 p) { return {Kind::TouchMove, Key::None, id, p}; }
  static InputEvent TouchUp(int id, Vec2 p) { return {Kind::TouchUp, Key::None, id, p}; }
  static InputEvent Pause() { return {Kind::Pause}; }
  static InputEvent Resume() { return {Kind::Resume}; }
  static InputEvent Quit() { return {Kind::Quit}; }
  static InputEvent Resize(int w, int h) { return {Kind::Resize, Key::None, 0, {}, w, h}; }
};

}  // namespace grondel
