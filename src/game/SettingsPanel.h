#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

class AudioClip;
class Button;
class Entity;
class Slider;
class Sprite;
class Text;

/// The main menu's settings, opened by its gear button: the music and effects volumes (sliders of 0 to
/// 100 percent, heard at once), reduced motion (no camera shakes, no bright full-screen fades) and the full
/// screen. Everything is kept in the save record: the full screen saves at once (as F11 does), the rest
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
  Sprite* switchOnSprite = nullptr;
  Sprite* switchOffSprite = nullptr;
  AudioClip* clickSfx = nullptr;

  void OnCreate() override;
  void OnSetup() override;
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

 private:
  void ShowSettings();
  void ShowSwitch(Button* button, bool on) const;
  void SaveIfChanged();

  /// The record holds settings the file does not yet.
  bool changed_ = false;
};

}  // namespace grondel
