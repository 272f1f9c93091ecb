#include "game/SettingsPanel.h"

#include <cmath>
#include <string>

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Ui.h"
#include "progress/DisplaySettings.h"
#include "progress/GameState.h"

namespace grondel {

void SettingsPanel::Describe(TypeBuilder<SettingsPanel>& t) {
  t.Field("openButton", &SettingsPanel::openButton)
      .Field("panel", &SettingsPanel::panel)
      .Field("closeButton", &SettingsPanel::closeButton)
      .Field("musicSlider", &SettingsPanel::musicSlider)
      .Field("sfxSlider", &SettingsPanel::sfxSlider)
      .Field("musicValueLabel", &SettingsPanel::musicValueLabel)
      .Field("sfxValueLabel", &SettingsPanel::sfxValueLabel)
      .Field("reducedMotionSwitch", &SettingsPanel::reducedMotionSwitch)
      .Field("fullscreenSwitch", &SettingsPanel::fullscreenSwitch)
      .Field("jumpKeyButton", &SettingsPanel::jumpKeyButton)
      .Field("attackKeyButton", &SettingsPanel::attackKeyButton)
      .Field("furyKeyButton", &SettingsPanel::furyKeyButton)
      .Field("switchOnSprite", &SettingsPanel::switchOnSprite)
      .Field("switchOffSprite", &SettingsPanel::switchOffSprite)
      .Field("clickSfx", &SettingsPanel::clickSfx);
  t.Operation("OnOpenButton", &SettingsPanel::OnOpenButton).Operation("OnCloseButton", &SettingsPanel::OnCloseButton);
}
GRONDEL_REGISTER_COMPONENT(SettingsPanel);

namespace {

void PlayClick(const AudioClip* clip) {
  if (AudioController* audio = AudioController::instance) audio->PlayUiSfx(clip);
}

SaveData* Record() { return GameState::instance ? &GameState::instance->saveData : nullptr; }

std::string Percent(int value) { return std::to_string(value) + "%"; }

/// A slider's value as a whole percent (halves to even), within 0..100.
int ToPercent(float value) { return std::clamp(static_cast<int>(std::nearbyint(value)), 0, 100); }

}  // namespace

void SettingsPanel::OnCreate() { instance = this; }

void SettingsPanel::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SettingsPanel::OnSetup() {
  if (Button* b = openButton.Get()) b->onClick.Subscribe(this, &SettingsPanel::OnOpenButton);
  if (Button* b = closeButton.Get()) b->onClick.Subscribe(this, &SettingsPanel::OnCloseButton);
  if (Slider* s = musicSlider.Get()) s->onValueChanged.Subscribe(this, &SettingsPanel::OnMusicVolume);
  if (Slider* s = sfxSlider.Get()) s->onValueChanged.Subscribe(this, &SettingsPanel::OnSfxVolume);
  if (Button* b = reducedMotionSwitch.Get()) b->onClick.Subscribe(this, &SettingsPanel::OnReducedMotionSwitch);
  if (Button* b = fullscreenSwitch.Get()) b->onClick.Subscribe(this, &SettingsPanel::OnFullscreenSwitch);
  if (Button* b = jumpKeyButton.Get()) b->onClick.Subscribe([this] { ListenForKey(KeyBindings::Action::Jump); });
  if (Button* b = attackKeyButton.Get()) b->onClick.Subscribe([this] { ListenForKey(KeyBindings::Action::Attack); });
  if (Button* b = furyKeyButton.Get()) b->onClick.Subscribe([this] { ListenForKey(KeyBindings::Action::Fury); });
  if (Entity* p = panel.Get()) p->SetActive(false);
}

void SettingsPanel::FrameStep() {
  if (!listening_ || Time::FrameCount() == listeningSince_ || !IsOpen()) return;
  SaveData* save = Record();
  if (!save) return;
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (!Input::GetKeyDown(key) || !KeyBindings::CanBind(key)) continue;
    KeyBindings::Bind(*save, listeningFor_, key);
    changed_ = true;
    listening_ = false;
    PlayClick(clickSfx);
    ShowKeys();
    return;
  }
}

void SettingsPanel::ListenForKey(KeyBindings::Action action) {
  PlayClick(clickSfx);
  listening_ = true;
  listeningFor_ = action;
  listeningSince_ = Time::FrameCount();
  ShowKeys();
}

void SettingsPanel::OnBackKey() {
  if (listening_) {
    listening_ = false;
    ShowKeys();
    return;
  }
  OnCloseButton();
}

Button* SettingsPanel::KeyButton(KeyBindings::Action action) const {
  switch (action) {
    case KeyBindings::Action::Jump: return jumpKeyButton.Get();
    case KeyBindings::Action::Attack: return attackKeyButton.Get();
    case KeyBindings::Action::Fury: return furyKeyButton.Get();
  }
  return nullptr;
}

void SettingsPanel::ShowKeys() {
  static constexpr std::pair<KeyBindings::Action, const char*> ACTIONS[] = {
      {KeyBindings::Action::Jump, "Jump"}, {KeyBindings::Action::Attack, "Attack"}, {KeyBindings::Action::Fury, "Fury"}};
  for (const auto& [action, name] : ACTIONS) {
    Button* b = KeyButton(action);
    Text* label = b ? b->GetEntity().GetComponentInChildren<Text>(true) : nullptr;
    if (!label) continue;
    const bool waiting = listening_ && listeningFor_ == action;
    label->SetText(waiting ? "Press a key" : std::string(name) + ": " + std::string(KeyName(KeyBindings::Get(action))));
  }
}

void SettingsPanel::OnApplicationQuit() { SaveIfChanged(); }

bool SettingsPanel::IsOpen() const {
  const Entity* p = panel.Get();
  return p && p->IsActiveSelf();
}

bool SettingsPanel::Open() {
  Entity* p = panel.Get();
  const GameController* game = GameController::instance;
  if (!p || IsOpen() || !game || game->GetState() != GameController::State::Menu) return false;
  const Entity* menu = game->mainMenu.Get();
  const Canvas* canvas = menu ? menu->GetComponent<Canvas>() : nullptr;
  if (canvas && !canvas->inputEnabled) return false;  // on its way elsewhere
  ShowSettings();
  p->SetActive(true);
  return true;
}

void SettingsPanel::Close() {
  listening_ = false;
  SaveIfChanged();
  if (Entity* p = panel.Get()) p->SetActive(false);
}

void SettingsPanel::OnOpenButton() {
  PlayClick(clickSfx);
  Open();
}

void SettingsPanel::OnCloseButton() {
  PlayClick(clickSfx);
  Close();
}

void SettingsPanel::OnMusicVolume(float value) {
  SaveData* save = Record();
  if (!save) return;
  save->musicVolume = ToPercent(value);
  changed_ = true;
  if (Text* t = musicValueLabel.Get()) t->SetText(Percent(save->musicVolume));
  AudioController::ApplyVolumes(*save);
}

void SettingsPanel::OnSfxVolume(float value) {
  SaveData* save = Record();
  if (!save) return;
  save->sfxVolume = ToPercent(value);
  changed_ = true;
  if (Text* t = sfxValueLabel.Get()) t->SetText(Percent(save->sfxVolume));
  AudioController::ApplyVolumes(*save);
}

void SettingsPanel::OnReducedMotionSwitch() {
  PlayClick(clickSfx);
  SaveData* save = Record();
  if (!save) return;
  save->reducedMotion = !save->reducedMotion;
  changed_ = true;
  ShowSwitch(reducedMotionSwitch.Get(), save->reducedMotion);
}

void SettingsPanel::OnFullscreenSwitch() {
  PlayClick(clickSfx);
  DisplaySettings::ToggleFullscreen();
  ShowSwitch(fullscreenSwitch.Get(), Application::IsFullscreen());
}

void SettingsPanel::ShowSettings() {
  const SaveData* save = Record();
  if (!save) return;
  const int music = std::clamp(save->musicVolume, 0, 100), sfx = std::clamp(save->sfxVolume, 0, 100);
  if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(music));
  if (Slider* s = sfxSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(sfx));
  if (Text* t = musicValueLabel.Get()) t->SetText(Percent(music));
  if (Text* t = sfxValueLabel.Get()) t->SetText(Percent(sfx));
  ShowSwitch(reducedMotionSwitch.Get(), save->reducedMotion);
  ShowSwitch(fullscreenSwitch.Get(), Application::IsFullscreen());
  listening_ = false;
  ShowKeys();
}

void SettingsPanel::ShowSwitch(Button* button, bool on) const {
  if (!button) return;
  if (Image* image = button->GetComponent<Image>()) image->SetSprite(on ? switchOnSprite : switchOffSprite);
  if (Text* label = button->GetEntity().GetComponentInChildren<Text>(true)) label->SetText(on ? "On" : "Off");
}

void SettingsPanel::SaveIfChanged() {
  if (!changed_ || !GameState::instance) return;
  changed_ = false;
  GameState::instance->Save();
}

}  // namespace grondel
