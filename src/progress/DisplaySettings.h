#pragma once

#include "platform/core/Component.h"

namespace grondel {

/// The save record's window settings, kept for the whole program beside GameState (on its template):
/// at the living copy's creation a saved full screen is put back (a window asked for on the command line
/// with --fullscreen stays full screen either way), and in every scene F11 or Alt+Enter switches between
/// the window and the full screen, and saves the choice.
class DisplaySettings : public Component {
  GRONDEL_COMPONENT(DisplaySettings)
 public:
  void OnCreate() override;
  void FrameStep() override;

  /// Full screen on or off, kept in the save record and saved at once (a failed save is logged and the
  /// choice stays in the record for the next save).
  static void SetFullscreen(bool on);
  static void ToggleFullscreen();
  /// F11, or Return while an Alt key is held, was pressed in this frame.
  static bool IsToggleKeyDown();
};

}  // namespace grondel
