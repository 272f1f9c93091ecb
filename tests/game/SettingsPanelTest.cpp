#include "audio/AudioController.h"
#include "game/MainSceneFixture.h"
#include "game/QuitQuestion.h"
#include "game/SettingsPanel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Entity.h"
#include "platform/ui/Ui.h"
#include "world/CameraController.h"

namespace grondel::testing {
namespace {

class SettingsInMain : public MainSceneTest {
 protected:
  SettingsPanel& Settings() const { return *SettingsPanel::instance; }
  SaveData& Record() const { return GameState::instance->saveData; }
  void PressEscape() {
    Queue(InputEvent::KeyDown(Key::Escape));
    Frames(1);
    Queue(InputEvent::KeyUp(Key::Escape));
    Frames(1);
  }
};

TEST_F(SettingsInMain, VolumesAreHeardAtOnceAndSavedWhenThePanelCloses) {
  Seconds(1.5f);
  ASSERT_TRUE(SettingsPanel::instance);
  Settings().openButton->Click();
  ASSERT_TRUE(Settings().IsOpen());
  AudioSystem& audio = engine.System<AudioSystem>();
  const std::string before = SaveText();

  Settings().musicSlider->SetValue(30.0f);
  Settings().sfxSlider->SetValue(120.0f);  // the slider keeps to its range
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(audio.EffectsVolume(), 1.0f);
  EXPECT_EQ(Settings().musicValueLabel->GetText(), "30%");
  EXPECT_EQ(SaveText(), before) << "a slider's drag is not a save per step";

  PressEscape();
  EXPECT_FALSE(Settings().IsOpen());
  EXPECT_FALSE(Engine::Get().Find("Quit Question")->GetComponent<QuitQuestion>()->IsOpen())
      << "the Escape that closes the settings does not also ask to leave";
  EXPECT_NE(SaveText().find(R"("musicVolume":30,"sfxVolume":100)"), std::string::npos) << SaveText();
}

TEST_F(SettingsInMain, ASavedVolumeOutsideItsRangeIsReadAsTheNearestEnd) {
  Record().musicVolume = 250;
  Record().sfxVolume = -4;
  AudioController::ApplyVolumes(Record());
  EXPECT_FLOAT_EQ(engine.System<AudioSystem>().MusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(engine.System<AudioSystem>().EffectsVolume(), 0.0f);
  Settings().openButton->Click();
  EXPECT_EQ(Settings().musicValueLabel->GetText(), "100%");
  EXPECT_EQ(Settings().sfxValueLabel->GetText(), "0%");
}

TEST_F(SettingsInMain, ReducedMotionKeepsTheCameraStillThroughAShake) {
  CameraController* camera = CameraController::instance;
  ASSERT_TRUE(camera);
  const Vec3 rest = camera->GetEntity().Position();
  Settings().openButton->Click();
  Settings().reducedMotionSwitch->Click();
  EXPECT_TRUE(Record().reducedMotion);
  camera->downShake.Impulse();
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    moved = moved || camera->GetEntity().Position() != rest;
  }
  EXPECT_FALSE(moved);

  Settings().reducedMotionSwitch->Click();
  camera->downShake.Impulse();
  for (int i = 0; i < 30 && !moved; ++i) {
    Frames(1);
    moved = camera->GetEntity().Position() != rest;
  }
  EXPECT_TRUE(moved) << "without it the same shake moves the camera";
}

TEST_F(SettingsInMain, TheFullScreenSwitchSavesAtOnceAsF11Does) {
  Settings().openButton->Click();
  Settings().fullscreenSwitch->Click();
  EXPECT_TRUE(Application::IsFullscreen());
  EXPECT_NE(SaveText().find(R"("fullscreen":true)"), std::string::npos);
  EXPECT_EQ(Settings().fullscreenSwitch->GetEntity().GetComponentInChildren<Text>()->GetText(), "On");
}

TEST_F(SettingsInMain, AKeyButtonBindsTheNextKeyPressedAndEscapeGivesUp) {
  Seconds(1.5f);
  Settings().openButton->Click();
  Settings().jumpKeyButton->Click();
  Text* label = Settings().jumpKeyButton->GetEntity().GetComponentInChildren<Text>(true);
  EXPECT_EQ(label->GetText(), "Press a key");
  Queue(InputEvent::KeyDown(Key::Escape));
  Frames(1);
  Queue(InputEvent::KeyUp(Key::Escape));
  Frames(1);
  EXPECT_TRUE(Settings().IsOpen()) << "Escape gives up the wait, and the panel stays";
  EXPECT_EQ(label->GetText(), "Jump: C");

  Settings().jumpKeyButton->Click();
  Queue(InputEvent::KeyDown(Key::Space));
  Frames(1);
  Queue(InputEvent::KeyUp(Key::Space));
  Frames(1);
  EXPECT_EQ(label->GetText(), "Jump: Space");
  Settings().closeButton->Click();
  EXPECT_NE(SaveText().find(R"("jumpKey":"Space")"), std::string::npos) << SaveText();
}

}  // namespace
}  // namespace grondel::testing
