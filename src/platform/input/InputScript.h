#pragma once

#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace grondel {

/// An event due at a frame (0 is the program's first frame).
struct ScriptedInputEvent {
  long frame = 0;
  InputEvent event;
};

/// Scripted input files: one event per line, `#` starts a comment.
///   screen 1280 720                  size the positions below were taken at (optional, first)
///   12 key down C                    frame, then the event
///   14 key up C
///   20 touch down 0 300.5 200        touch id, x, y in screen pixels from the bottom-left
///   21 touch move 0 310 200
///   22 touch up 0 310 200
///   30 pause / 31 resume / 40 quit
///   50 resize 1024 768
/// Frames never go down. Positions are scaled to the screen size when the file was taken at another.
class InputScript {
 public:
  /// Reads a file; throws DataError naming the file and the line.
  static InputScript Load(const std::string& path);
  /// Parses text; `file` names it in errors.
  static InputScript Parse(const std::string& text, const std::string& file);
  /// One line for an event (no newline).
  static std::string Format(long frame, const InputEvent& event);

  std::vector<ScriptedInputEvent> events;
  /// The screen size the positions refer to; 0 when the file does not say.
  int screenWidth = 0;
  int screenHeight = 0;
};

}  // namespace grondel
