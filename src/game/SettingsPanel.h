#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progress/KeyBindings.h"

namespace grondel {

class AudioClip;
class Button;
class Entity;
class Slider;
class Sprite;
class Text;

/// The main menu's settings, opened by its gear button: the music and effects volumes (sliders of 0 to
/// 100 percent, heard at once), reduced motion (no camera shakes, no bright full-screen fades) and the full
/// screen, and the run's three keys: a key's button waits for the next key pressed ("Press a key"), which
/// it binds (KeyBindings: an action that had that key takes the one left; Escape gives up). Everything is
/// kept in the save record: the full screen saves at once (as F11 does), the rest
/// when the panel closes, or when the program ends while it is open. Its dim covers the whole screen, so
/// only the panel's controls can be pressed. Escape closes it (QuitQuestion reads the key).
class SettingsPanel : public Component {
  GRONDEL_COMPONENT(SettingsPanel)
 public:
  static inline SettingsPanel* instance = nullptr;

  /// The main menu's button that opens the panel.
  Ref<Button> openButton;
  /// The dim with the panel; inactive while closed.
  Ref<Entity> panel;
  Ref<Button> closeButton;
  Ref<Slider> musicSlider;
  Ref<Slider> sfxSlider;
  /// "80%" beside each slider.
  Ref<Text> musicValueLabel;
  Ref<Text> sfxValueLabel;
  /// Two switches: each shows `switchOnSprite` and "On", or `switchOffSprite` and "Off", in its Text child.
  Ref<Button> reducedMotionSwitch;
  Ref<Button> fullscreenSwitch;
  /// The run's keys: each button's Text child shows the bound key.
  Ref<Button> jumpKeyButton;
  Ref<Button> attackKeyButton;
  Ref<Button> furyKeyButton;
  Sprite* switchOnSprite = nullptr;
  Sprite* switchOffSprite = nullptr;
  AudioClip* clickSfx = nullptr;

  void OnCreate() override;
  void OnSetup() override;
  void FrameStep() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  bool IsOpen() const;
  /// Shows the record's settings; only in the main menu while it is not locked. False when not opened.
  bool Open();
  /// Saves what changed, and closes.
  void Close();
  void OnOpenButton();
  void OnCloseButton();
  void OnMusicVolume(float percent);
  void OnSfxVolume(float percent);
  void OnReducedMotionSwitch();
  void OnFullscreenSwitch();
  /// Waits for the key to bind to the action.
  void ListenForKey(KeyBindings::Action action);
  /// Escape (or a pad's B) in the panel: gives up waiting for a key, else closes.
  void OnBackKey();

 private:
  void ShowSettings();
  void ShowSwitch(Button* button, bool on) const;
  void SaveIfChanged();
  void ShowKeys();
  Button* KeyButton(KeyBindings::Action action) const;

  /// The record holds settings the file does not yet.
  bool changed_ = false;
  bool listening_ = false;
  KeyBindings::Action listeningFor_ = KeyBindings::Action::Jump;
  /// The frame the wait began in: the key that pressed the button is not the key to bind.
  long listeningSince_ = -1;
};

}  // namespace grondel
