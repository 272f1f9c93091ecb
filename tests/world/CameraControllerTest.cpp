#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "world/CameraAspectRatio.h"
#include "world/CameraController.h"

namespace grondel::testing {
namespace {

using Shake = CameraController::ShakeParams;

// (-1, 1) gives 45 and (1, 0) gives -90. A kick of no length reads as 0, so an angle check needs a
// length check beside it.
float Degrees(Vec2 v) {
  // The angle of a kick from straight up, counter-clockwise, in (-180, 180].
  return std::atan2(-v.x, v.y) * math::RAD2DEG;
}

TEST(CameraShake, ADownShakeDecaysOverOneSecondWithKicksSpacingOut) {
  Random::Seed(3);
  Shake s;
  s.Impulse();
  EXPECT_TRUE(s.enabled);
  EXPECT_NEAR(s.TargetShake().Magnitude(), 8.0f, 1e-4f);
  EXPECT_LE(std::fabs(Degrees(s.TargetShake())), 30.0f + 1e-3f);
  // The first interval lies in 0.1 ± 0.03 s at progress 0.
  EXPECT_GE(1.0f / s.intervalSpeed, 0.07f - 1e-5f);
  EXPECT_LE(1.0f / s.intervalSpeed, 0.13f + 1e-5f);

  // One millisecond is far below the shortest interval of 70 ms, so no step can skip over a kick.
  const float dt = 0.001f;
  float t = 0.0f;
  int kicks = 0;
  while (s.enabled && t < 2.0f) {
    const float before = s.intervalProgress;
    // The step that ends the shake still returns true. The two-second limit is there for a shake
    // that does not end.
    ASSERT_TRUE(s.FrameStep(dt));
    t += dt;
    // A fall in interval progress marks a new kick; the enabled check leaves out the closing step,
    // which ends with no offset.
    if (s.enabled && s.intervalProgress < before) {
      ++kicks;
      // A kick's length follows (1 - progress)^2 and its direction stays within 20 degrees of up.
      const float p = s.Progress();
      EXPECT_NEAR(s.TargetShake().Magnitude(), 8.0f * (1.0f - p) * (1.0f - p), 1e-3f);
      EXPECT_LE(std::fabs(Degrees(s.TargetShake())), 20.0f + 1e-3f);
      // Its interval is stretched by log2(progress + 1) + 1.
      const float interval = 1.0f / s.intervalSpeed / (std::log2(p + 1.0f) + 1.0f);
      // Halfway the stretch is log2(1.5) + 1 = 1.585, so raw intervals of 0.111 to 0.206 s divide
      // back into the unstretched range.
      EXPECT_GE(interval, 0.07f - 1e-4f);
      EXPECT_LE(interval, 0.13f + 1e-4f);
    }
  }
  EXPECT_NEAR(t, 1.0f, 2 * dt);
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(s.shake, Vec2());
  // This count depends on the seed: with each interval at its longest, kicks would come near 0.13,
  // 0.28, 0.46, 0.66 and 0.89 s, one too few.
  EXPECT_GT(kicks, 5);
}

TEST(CameraShake, TheOffsetGlidesBackLinearlyWithinAKick) {
  Random::Seed(5);
  Shake s;
  s.StartContinuous();
  const Vec2 kick = s.TargetShake();
  const float step = 0.25f / s.intervalSpeed;  // a quarter of the interval
  s.FrameStep(step);
  // The offset is the kick times the part of the interval still left: 8 long at the start, 6 after
  // a quarter.
  EXPECT_NEAR(s.shake.x, kick.x * 0.75f, 1e-4f);
  EXPECT_NEAR(s.shake.y, kick.y * 0.75f, 1e-4f);
}

TEST(CameraShake, AContinuousShakeKeepsItsProgressAndFullStrength) {
  Random::Seed(9);
  Shake s;
  s.StartContinuous();
  for (int i = 0; i < 500; ++i) s.FrameStep(0.01f);
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(s.Progress(), 0.0f);
  EXPECT_NEAR(s.TargetShake().Magnitude(), 8.0f, 1e-4f);
  s.Stop();
  // Stop begins the decay rather than ending the shake: it still runs at 0.99 s and is over by
  // 1.02 s, which leaves room for rounding.
  for (int i = 0; i < 99; ++i) s.FrameStep(0.01f);
  EXPECT_TRUE(s.enabled);
  for (int i = 0; i < 3; ++i) s.FrameStep(0.01f);
  EXPECT_FALSE(s.enabled);
  // The next fury starts from the progress the decay left: its kicks come at about twice the interval.
  const float left = s.Progress();
  EXPECT_GE(left, 1.0f);
  s.StartContinuous();
  EXPECT_EQ(s.Progress(), left);
  // A progress of 1 doubles the interval, so the shortest possible is 0.07 * 2 = 0.14 s.
  EXPECT_GE(1.0f / s.intervalSpeed, (0.1f - 0.03f) * (std::log2(left + 1.0f) + 1.0f) - 1e-4f);
}

TEST(CameraShake, AZeroStrengthLeavesTheCameraAtRest) {
  Shake s;
  s.strength = 0.0f;
  s.Impulse();
  for (int i = 0; i < 30; ++i) {
    s.FrameStep(0.02f);
    EXPECT_EQ(s.shake, Vec2());
  }
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() { Shader::ResetGlobals(); }
  // This body runs before the engine member is destroyed, so the globals are reset while the
  // engine still exists.
  ~CameraTest() override {
    Screen::SetSize(1280, 720);
    Shader::ResetGlobals();
  }
  Engine engine;
};

TEST_F(CameraTest, BothShakesAddUpAndAreClampedToTheLongestOffset) {
  Entity* e = engine.CreateEntity("Camera");
  e->SetPosition(Vec3(0.0f, 3.0f, -10.0f));
  e->AddComponent<Camera>();
  CameraController* c = e->AddComponent<CameraController>();
  // Without angle variation both kicks point straight up, so their lengths add and y alone shows
  // the limit of 10 above the base of 3.
  c->downShake.firstAngleVariation = 0.0f;
  c->furyShake.firstAngleVariation = 0.0f;
  engine.Frame(0.0f);  // set-up: the base position is taken
  c->DownShake();
  c->StartFuryShake();
  c->Step(0.0f);
  EXPECT_NEAR(e->Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(e->Position().y, 3.0f + 10.0f, 1e-4f);
  EXPECT_EQ(e->Position().z, -10.0f);
}

TEST_F(CameraTest, ShakesReturnToTheFittedPositionNotTheDesignedOne) {
  // Must come before the fitter is added: 4:3 turns 50 into 66.67, rounded to 67, and the camera
  // rises by the 17 gained.
  Screen::SetSize(1024, 768);
  Entity* e = engine.CreateEntity("Camera");
  Camera* camera = e->AddComponent<Camera>();
  camera->orthographicSize = 50.0f;
  e->AddComponent<CameraAspectRatio>();  // fits at its creation
  CameraController* c = e->AddComponent<CameraController>();
  engine.Frame(0.0f);
  EXPECT_EQ(camera->orthographicSize, 67.0f);
  EXPECT_EQ(c->BasePosition().y, 17.0f);
  c->DownShake();
  for (int i = 0; i < 80; ++i) engine.Frame(0.02f);
  EXPECT_EQ(e->Position().y, 17.0f);
}

TEST_F(CameraTest, FitsTheViewToTheScreenShape) {
  const struct {
    int width, height;
    float size, fitted;
  } cases[] = {
      {1280, 720, 54.0f, 54.0f},  // 16:9: nothing changes
      {1920, 1080, 50.0f, 50.0f},
      {1024, 768, 50.0f, 67.0f},  // 4:3: 66.67 rounds to 67
      {1280, 800, 54.0f, 60.0f},  // 16:10: 60.0
      {1600, 1200, 54.0f, 72.0f},  // 4:3: 72.0
      // Wider: the whole height stays, with bars at the sides.
      {2400, 1080, 54.0f, 54.0f},  // 20:9
      {2560, 1080, 54.0f, 54.0f},  // 21:9
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    Entity* e = engine.CreateEntity("Camera");
    e->SetPosition(Vec3(0.0f, 1.0f, -10.0f));
    Camera* camera = e->AddComponent<Camera>();
    camera->orthographicSize = c.size;
    e->AddComponent<CameraAspectRatio>();  // fits at its creation
    EXPECT_EQ(camera->orthographicSize, c.fitted);
    // The bottom edge of the view stays where it was.
    EXPECT_FLOAT_EQ(e->Position().y - camera->orthographicSize, 1.0f - c.size);
    EXPECT_EQ(CameraAspectRatio::FittedSize(c.size, static_cast<float>(c.width) / c.height), c.fitted);
    // The bars cover exactly what lies beyond a 16:9 picture of the screen's height.
    const float shown = static_cast<float>(c.width) - 2.0f * camera->BarWidth();
    EXPECT_NEAR(shown, std::min(static_cast<float>(c.width), c.height * CameraAspectRatio::DESIGN_ASPECT), 0.01f);
  }
  EXPECT_EQ(CameraAspectRatio::FittedSize(20.0f, 1.7777778f * 0.8f), 25.0f);
  EXPECT_EQ(CameraAspectRatio::FittedSize(9.0f, 1.7777778f * 0.5f), 18.0f);
  EXPECT_EQ(CameraAspectRatio::FittedSize(5.0f, 1.7777778f * 0.8f), 6.0f);  // 6.25 → 6
}

TEST_F(CameraTest, TheClearColourIsTheSkyTopTimesTheSkyTint) {
  Entity* e = engine.CreateEntity("Camera");
  Camera* camera = e->AddComponent<Camera>();
  CameraController* c = e->AddComponent<CameraController>();
  engine.Frame(0.0f);
  EXPECT_EQ(Shader::GetGlobalColor("_GLOBAL_COLOR"), Color::White());
  c->SetBackgroundColor(Color(0.5f, 0.5f, 1.0f, 1.0f));
  EXPECT_EQ(camera->backgroundColor, Color(0.5f, 0.5f, 1.0f, 1.0f));
  c->SetGlobalSkyColor(Color(1.0f, 0.0f, 0.0f, 1.0f), 0.5f);
  c->Step(0.25f);
  // Half way the tint has eased half way: (1, 0.5, 0.5).
  EXPECT_NEAR(camera->backgroundColor.g, 0.25f, 1e-5f);
  c->Step(0.25f);
  EXPECT_EQ(camera->backgroundColor, Color(0.5f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Shader::GetGlobalColor("_GLOBAL_SKY_COLOR"), Color(1.0f, 0.0f, 0.0f, 1.0f));
  // Red at 1.5 must come through unclamped, and a duration of 0 must reach its colour by the next
  // step.
  c->SetGlobalEnemyColor(Color(1.5f, 0.0f, 0.0f, 1.0f), 0.0f);
  c->SetGlobalColor(Color(0.8f, 0.0f, 0.0f, 1.0f), 1.0f);
  c->Step(1.0f);
  EXPECT_EQ(Shader::GetGlobalColor("_GLOBAL_ENEMY_COLOR"), Color(1.5f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Shader::GetGlobalColor("_GLOBAL_COLOR"), Color(0.8f, 0.0f, 0.0f, 1.0f));
}

TEST_F(CameraTest, TheInstanceIsClearedWithItsComponent) {
  Entity* e = engine.CreateEntity("Camera");
  e->AddComponent<Camera>();
  CameraController* c = e->AddComponent<CameraController>();
  EXPECT_EQ(CameraController::instance, c);
  engine.Destroy(e);
  engine.Frame(0.0f);
  EXPECT_EQ(CameraController::instance, nullptr);
}

}  // namespace
}  // namespace grondel::testing
