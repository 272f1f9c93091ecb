#pragma once

// A small headless picture for pixel probes: an engine with a render system on an offscreen device and a
// camera whose view maps one world unit to one pixel. The device is opened once per test program and
// kept to its end: opening and closing the driver for every case is slow, and the driver's threads that
// a close leaves winding down would race the leak check at exit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"

namespace grondel::testing {

// Pure colours that pixel probes look for.
constexpr Color32 RED{255, 0, 0, 255};
constexpr Color32 GREEN{0, 255, 0, 255};
constexpr Color32 BLUE{0, 0, 255, 255};
constexpr Color32 WHITE{255, 255, 255, 255};
constexpr Color32 BLACK{0, 0, 0, 255};

class HeadlessFrame {
 public:
  /// A width × height picture; the camera sits at the centre, one world unit per pixel.
  explicit HeadlessFrame(int width = 64, int height = 48) {
    device.reset(Shared());
    device->Resize(width, height);
    engine = std::make_unique<Engine>();
    engine->System<RenderSystem>().SetDevice(device.get());
    Entity* e = engine->CreateEntity("Camera");
    camera = e->AddComponent<Camera>();
    camera->orthographicSize = height * 0.5f;
    camera->backgroundColor = Color::Black();
    Shader::ResetGlobals();
  }

  ~HeadlessFrame() {
    engine.reset();
    Shader::ResetGlobals();
  }

  /// Runs one frame and reads the picture back.
  void Draw() {
    engine->Frame(1.0f / 60.0f);
    ASSERT_TRUE(device->ReadPixels(pixels));
  }

  /// The pixel at screen position (x, y), origin bottom-left.
  Color32 At(int x, int y) const {
    const int w = device->Width(), h = device->Height();
    return pixels[static_cast<size_t>(h - 1 - y) * w + x];
  }

  /// Screen pixel of a world point with the default camera.
  Color32 AtWorld(float x, float y) const {
    return At(static_cast<int>(x + device->Width() * 0.5f), static_cast<int>(y + device->Height() * 0.5f));
  }

  static RenderDevice* Shared() {
    static RenderDevice* shared = [] {
      RenderDeviceConfig config;
      config.headless = true;
      std::string error;
      RenderDevice* d = RenderDevice::Open(config, error).release();
      if (!d) ADD_FAILURE() << error;
      return d;
    }();
    return shared;
  }

  /// The shared device (closing the frame leaves it open).
  struct KeepOpen {
    void operator()(RenderDevice*) const {}
  };
  std::unique_ptr<RenderDevice, KeepOpen> device;
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  std::vector<Color32> pixels;
};

/// Colour bytes compared with a tolerance of a few steps (blending and rounding on the device).
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                       << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                       << int(expected.b) << ")";
}

}  // namespace grondel::testing
