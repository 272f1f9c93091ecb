#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "world/FollowingColor.h"

namespace grondel {

class Camera;
class ColorPostprocess;

/// Keeps the camera at its rest position plus two shakes (a short impulse when a dive attack lands, a
/// continuous one during the fury), and owns the three global colours the game's shaders read: the
/// general tint "_GLOBAL_COLOR", the sky tint "_GLOBAL_SKY_COLOR" and the enemy tint
/// "_GLOBAL_ENEMY_COLOR". The clear colour is the environment's sky top colour times the sky tint.
class CameraController : public Component {
  GRONDEL_COMPONENT(CameraController)
 public:
  /// One shake: a series of kicks, each throwing the camera `strength` units in a direction near straight
  /// up and letting it glide back linearly until the next. A decaying shake weakens its kicks by
  /// (1 − progress)² and spaces them out to twice the interval by its end; a continuous one keeps them
  /// at full strength.
  struct ShakeParams {
    GRONDEL_RECORD(ShakeParams)

    /// The offset this shake adds now.
    Vec2 shake;
    bool enabled = false;
    /// Progress per second of a decaying shake: it lasts 1 / speed seconds.
    float speed = 1.0f;
    /// Seconds between kicks at the start, and the random change of each.
    float interval = 0.1f;
    float intervalVariation = 0.03f;
    /// Progress per second through the current interval, and how far through it.
    float intervalSpeed = 0.0f;
    float intervalProgress = 0.0f;
    /// Length of a kick, world units.
    float strength = 8.0f;
    /// Spread in degrees of the first kick around straight up, and of the later ones.
    float firstAngleVariation = 30.0f;
    float angleVariation = 20.0f;
    /// Later kicks turn from the previous direction (true) or spread around straight up (false).
    bool cumulativeAngleVariation = false;

    void Impulse();
    void StartContinuous();
    /// Leaves continuous mode; the shake decays from here over 1 / speed seconds.
    void Stop();
    /// True when `shake` was updated in this step.
    bool FrameStep(float dt);
    /// A new kick.
    void SetupShake();

    bool IsContinuous() const { return continuousMode; }
    float Progress() const { return progress; }
    Vec2 TargetShake() const { return targetShake; }

   private:
    bool continuousMode = false;
    float progress = 0.0f;
    float nextShakeAngle = 0.0f;
    Vec2 targetShake;
  };

  static inline CameraController* instance = nullptr;

  /// Designer link to the colour pass; nothing here drives it.
  Ref<ColorPostprocess> colorPostprocess;
  /// Longest total shake offset, world units.
  float maxShakeMagnitude = 10.0f;
  ShakeParams downShake;
  ShakeParams furyShake;

  void OnCreate() override;
  void OnSetup() override;
  void OnDestroy() override;
  void FrameStep() override;

  /// The impulse when a jump attack after a double jump lands.
  void DownShake() { downShake.Impulse(); }
  void StartFuryShake() { furyShake.StartContinuous(); }
  void StopFuryShake() { furyShake.Stop(); }

  void SetGlobalColor(Color color, float time) { globalColor.SetColor(color, time); }
  void SetGlobalSkyColor(Color color, float time) { globalSkyColor.SetColor(color, time); }
  void SetGlobalEnemyColor(Color color, float time) { globalEnemyColor.SetColor(color, time); }

  /// The environment's sky top colour; the clear colour follows at once.
  void SetBackgroundColor(Color color);
  /// Clear colour ← base background colour × the current sky tint.
  void ApplyBackgroundColor();

  Vec3 BasePosition() const { return basePosition; }
  /// Moves the place the shakes return to (the aspect fit after a change of the screen's size).
  void SetBasePosition(Vec3 position);
  const FollowingColor& GlobalColor() const { return globalColor; }
  const FollowingColor& GlobalSkyColor() const { return globalSkyColor; }
  const FollowingColor& GlobalEnemyColor() const { return globalEnemyColor; }

  /// The shakes and the global colours for a step of dt seconds (the frame step passes the scaled frame
  /// time).
  void Step(float dt);

 private:
  void UpdateShake(float dt);
  void ApplyShake();
  void UpdateGlobalColors(float dt);

  Vec3 basePosition;
  float maxShakeMagnitudeSquared = 100.0f;
  Color baseBackgroundColor = Color::Black();
  int globalColorId = 0;
  int globalSkyColorId = 0;
  int globalEnemyColorId = 0;
  FollowingColor globalColor;
  FollowingColor globalSkyColor;
  FollowingColor globalEnemyColor;
};

}  // namespace grondel
