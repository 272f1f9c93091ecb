#pragma once

// The real scene "Main" played in the test's own process: a temporary save directory holding the save
// text a test gives, the game's assets registered as the program registers them, an engine with the
// program's physics settings and input, and (when a test draws, or when the environment variable it names
// asks for screenshots) a headless drawing device of 1280 × 720. Frames run at a fixed 1/60 s. Only the
// frames whose picture is used are drawn, as --draw-only-shots does in the program: those a test runs by
// DrawnFrame, and with a screenshot directory every `shotEvery`th frame, written there as PREFIX_FRAME.png.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/ProgramServices.h"
#include "platform/data/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameState.h"
#include "support/GameAssets.h"
#include "support/SaveFile.h"
#include "support/TempData.h"

namespace grondel::testing {

class MainRunTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  /// How a test's run is set up.
  struct Setup {
    std::string save;            // the save file's text before the scene loads
    uint64_t seed = 11;          // the shared random sequence
    bool draw = false;           // open the drawing device even without screenshots, for DrawnFrame
    const char* shotsVariable = nullptr;  // names the directory for screenshots, when set
    const char* shotPrefix = "main";
    int shotEvery = 6;
  };

  /// Writes the save, makes the engine (and the device when drawing) and loads "Main".
  void OpenMain(const Setup& setup) {
    Assets::Clear();
    TemplateLibrary::Clear();
    RegisterGameAssets();
    Files::SetPersistentDataPath(dir.Path());
    std::ofstream(GameState::GetSaveFilePath()) << setup.save;
    Random::Seed(setup.seed);
    shotPrefix_ = setup.shotPrefix;
    shotEvery_ = setup.shotEvery;
    if (setup.shotsVariable) {
      if (const char* shots = std::getenv(setup.shotsVariable)) shotsDir = shots;
    }
    engine = std::make_unique<Engine>();
    engine->System<InputSystem>();
    // The layers' collisions and the gravity, as the program sets them.
    engine->System<PhysicsWorld>().LoadSettings();
    if (setup.draw || !shotsDir.empty()) {
      OpenDevice();
      if (!device) return;
    }
    ProgramServices::MakeAll();
    engine->Scenes().LoadNow("Main");
  }

  void TearDown() override {
    engine.reset();
    device.reset();
    TemplateLibrary::Clear();
    Assets::Clear();
  }

  void Frame() { RunFrame(false); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// A frame that is drawn (it needs the device), for a test that reads its pixels afterwards.
  void DrawnFrame() {
    ASSERT_TRUE(device) << "open \"Main\" with .draw = true to draw";
    RunFrame(true);
  }

  /// The save file as it is on disk now.
  std::string SaveText() const { return SaveFileText(); }

  TempDir dir;
  std::string shotsDir;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<Engine> engine;
  long frame = 0;

 private:
  void RunFrame(bool draw) {
    const bool shot = device && !shotsDir.empty() && (frame + 1) % shotEvery_ == 0;
    if (device) engine->System<RenderSystem>().SetDrawing(draw || shot);
    engine->Frame(DT);
    ++frame;
    if (shot) {
      std::filesystem::create_directories(shotsDir);
      char name[64];
      std::snprintf(name, sizeof name, "/%s_%05ld.png", shotPrefix_.c_str(), frame);
      device->SaveScreenshot(shotsDir + name);
    }
  }

  void OpenDevice() {
    RenderDeviceConfig config;
    config.headless = true;
    std::string error;
    device = RenderDevice::Open(config, error);
    ASSERT_TRUE(device) << error;
    device->Resize(1280, 720);
    engine->System<RenderSystem>().SetDevice(device.get());
  }

  std::string shotPrefix_ = "main";
  int shotEvery_ = 6;
};

}  // namespace grondel::testing
