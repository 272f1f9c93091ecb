#include "world/CameraController.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "progress/GameState.h"
#include "platform/render/Shader.h"
#include "world/ColorPostprocess.h"

namespace grondel {
namespace {

constexpr const char* GLOBAL_COLOR = "_GLOBAL_COLOR";
constexpr const char* GLOBAL_SKY_COLOR = "_GLOBAL_SKY_COLOR";
constexpr const char* GLOBAL_ENEMY_COLOR = "_GLOBAL_ENEMY_COLOR";

float WrapDegrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  // fmod keeps the sign, so -30 becomes 330. Adding 360 to a tiny negative angle can round to
  // exactly 360, which the last line turns into 0 to keep the range half-open.
  if (a < 0.0f) a += 360.0f;
  return a >= 360.0f ? 0.0f : a;
}

}  // namespace

void CameraController::ShakeParams::Describe(TypeBuilder<ShakeParams>& t) {
  t.Field("speed", &ShakeParams::speed)
      .Field("interval", &ShakeParams::interval)
      .Field("intervalVariation", &ShakeParams::intervalVariation)
      .Field("strength", &ShakeParams::strength)
      .Field("firstAngleVariation", &ShakeParams::firstAngleVariation)
      .Field("angleVariation", &ShakeParams::angleVariation)
      .Field("cumulativeAngleVariation", &ShakeParams::cumulativeAngleVariation);
}

void CameraController::Describe(TypeBuilder<CameraController>& t) {
  t.Field("colorPostprocess", &CameraController::colorPostprocess)
      .Field("maxShakeMagnitude", &CameraController::maxShakeMagnitude)
      .Field("downShake", &CameraController::downShake)
      .Field("furyShake", &CameraController::furyShake);
  t.Operation("DownShake", &CameraController::DownShake)
      .Operation("StartFuryShake", &CameraController::StartFuryShake)
      .Operation("StopFuryShake", &CameraController::StopFuryShake);
  t.OnePerScene();
}
GRONDEL_REGISTER_COMPONENT(CameraController);

// --- shakes --------------------------------------------------------------------------------------------

void CameraController::ShakeParams::Impulse() {
  enabled = true;
  // Has to precede SetupShake, which derives the kick's strength and interval from progress; a
  // repeated impulse thus starts again at full strength.
  progress = 0.0f;
  nextShakeAngle = WrapDegrees(Random::Range(-firstAngleVariation, firstAngleVariation));
  SetupShake();
}

void CameraController::ShakeParams::StartContinuous() {
  enabled = true;
  continuousMode = true;
  nextShakeAngle = WrapDegrees(Random::Range(-firstAngleVariation, firstAngleVariation));
  SetupShake();
}

void CameraController::ShakeParams::Stop() {
  continuousMode = false;
  // enabled stays as it is, so a running shake goes on through the decaying branch of FrameStep,
  // starting from full strength.
  progress = 0.0f;
}

void CameraController::ShakeParams::SetupShake() {
  // Halfway through a decaying shake the factor is 0.5 × 0.5 = 0.25, so a strength of 8 gives a
  // kick of 2.
  const float decay = continuousMode ? 1.0f : (1.0f - progress) * (1.0f - progress);
  const float a = nextShakeAngle * math::DEG2RAD;
  // Straight up turned counter-clockwise by the angle.
  const Vec2 direction{-std::sin(a), std::cos(a)};
  targetShake = direction * (strength * decay);
  intervalProgress = 0.0f;
  const float thisInterval = interval + Random::Range(-intervalVariation, intervalVariation);
  // Kicks space out as a decaying shake goes on: the interval doubles by its end.
  intervalSpeed = 1.0f / (thisInterval * (std::log2(progress + 1.0f) + 1.0f));
  const float r = Random::Range(-angleVariation, angleVariation);
  // This angle is for the next kick; the present one used the angle chosen before it, which is how
  // the first kick gets its own spread.
  nextShakeAngle = WrapDegrees(cumulativeAngleVariation ? nextShakeAngle + r : r);
}

bool CameraController::ShakeParams::FrameStep(float dt) {
  if (!enabled) return false;
  if (!continuousMode) {
    progress += speed * dt;
    if (progress >= 1.0f) {
      enabled = false;
      shake = Vec2();
      // The last step still reports a change, so that ApplyShake runs once more and removes this
      // shake's offset from the camera.
      return true;
    }
  }
  intervalProgress += intervalSpeed * dt;
  // SetupShake resets intervalProgress to 0, so the line below starts the new kick at its full
  // length.
  if (intervalProgress >= 1.0f) SetupShake();
  shake = targetShake * (1.0f - intervalProgress);
  return true;
}

// --- the component -------------------------------------------------------------------------------------

void CameraController::OnCreate() {
  instance = this;
  globalColorId = Shader::PropertyToId(GLOBAL_COLOR);
  globalSkyColorId = Shader::PropertyToId(GLOBAL_SKY_COLOR);
  globalEnemyColorId = Shader::PropertyToId(GLOBAL_ENEMY_COLOR);
  Shader::SetGlobalColor(globalColorId, Color::White());
  Shader::SetGlobalColor(globalSkyColorId, Color::White());
  ApplyBackgroundColor();
  Shader::SetGlobalColor(globalEnemyColorId, Color::White());
}

void CameraController::OnSetup() {
  // Taken here, after the aspect fit of creation has moved the camera, so that shakes return to the
  // fitted position.
  basePosition = GetEntity().Position();
  maxShakeMagnitudeSquared = maxShakeMagnitude * maxShakeMagnitude;
  globalColor.SetInitialColor(Color::White());
  globalSkyColor.SetInitialColor(Color::White());
}

void CameraController::OnDestroy() {
  // Another controller may have taken over the pointer since, and its registration must survive.
  if (instance == this) instance = nullptr;
}

void CameraController::FrameStep() { Step(Time::DeltaTime()); }

void CameraController::Step(float dt) {
  UpdateShake(dt);
  UpdateGlobalColors(dt);
}

void CameraController::UpdateShake(float dt) {
  // Both results are stored before the test: calling the steps inside the || would skip the fury
  // shake whenever the first one returned true.
  const bool down = downShake.FrameStep(dt);
  const bool fury = furyShake.FrameStep(dt);
  if (down || fury) ApplyShake();
}

void CameraController::SetBasePosition(Vec3 position) {
  basePosition = position;
  ApplyShake();
}

void CameraController::ApplyShake() {
  Vec2 total = downShake.shake + furyShake.shake;
  // With reduced motion the shakes still run (their random draws keep every replay's sequence), but the
  // camera stays at rest.
  if (GameState::instance && GameState::instance->saveData.reducedMotion) total = {};
  if (total.SqrMagnitude() > maxShakeMagnitudeSquared) total = total.Normalized() * maxShakeMagnitude;
  GetEntity().SetPosition(basePosition + Vec3(total.x, total.y, 0.0f));
}

void CameraController::UpdateGlobalColors(float dt) {
  if (globalColor.FrameStep(dt)) Shader::SetGlobalColor(globalColorId, globalColor.GetColor());
  if (globalSkyColor.FrameStep(dt)) {
    Shader::SetGlobalColor(globalSkyColorId, globalSkyColor.GetColor());
    // The clear colour contains the sky tint as a factor, so it has to be worked out again.
    ApplyBackgroundColor();
  }
  if (globalEnemyColor.FrameStep(dt)) Shader::SetGlobalColor(globalEnemyColorId, globalEnemyColor.GetColor());
}

void CameraController::SetBackgroundColor(Color color) {
  baseBackgroundColor = color;
  ApplyBackgroundColor();
}

void CameraController::ApplyBackgroundColor() {
  if (Camera* camera = GetComponent<Camera>()) camera->backgroundColor = baseBackgroundColor * globalSkyColor.GetColor();
}

}  // namespace grondel
