#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

class AudioClip;
class Button;
class Entity;

/// The main menu's way out on desktops: Escape asks "Leave the game?" over a dim that covers the whole
/// screen (so only the two answers can be pressed). Yes ends the program as the window's close button
/// does; No, or Escape again, closes the question. It is asked only in the main menu, never while the menu
/// is locked (the intro, a fade out towards another scene). While the settings are open, Escape closes
/// them instead.
class QuitQuestion : public Component {
  GRONDEL_COMPONENT(QuitQuestion)
 public:
  /// The dim with the question and its answers; inactive while the question is closed.
  Ref<Entity> panel;
  Ref<Button> yesButton;
  Ref<Button> noButton;
  AudioClip* clickSfx = nullptr;

  void OnSetup() override;
  void FrameStep() override;

  bool IsOpen() const;
  /// Opens the question when it may be asked; false when it may not.
  bool Open();
  void Close();
  void OnYes();
  void OnNo();

 private:
  bool CanAsk() const;
};

}  // namespace grondel
