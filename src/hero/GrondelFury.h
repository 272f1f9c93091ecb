#pragma once

namespace grondel {

class GrondelController;

/// The hero's fury: the meter charged by kills and fury bonuses, and the machine of a fury once it
/// starts (`Discharging` → `BurstSlowDown` → `Burst` → `Charging`), with what it does to the world's
/// speed and time scale, the colours, the eyes, the music and the shake. It runs at the running state's
/// frame steps. Its settings are the controller's designer fields (meter, eyes, colours, sounds) and his
/// statistics; its effects on the hero go through GrondelFuryFx.
class GrondelFury {
 public:
  /// Fury is on in every state but Charging.
  enum class FuryState { Charging = 0, Discharging = 1, BurstSlowDown = 2, Burst = 3 };

  /// The figures of the fury in progress, taken when it starts: the run's statistics, or, for a fury that
  /// key B starts without the skill (whose statistics are all 0), those of the skill's first level.
  struct FuryFigures {
    float duration = 0.0f;
    float particlesMultiplier = 0.0f;
    float hitCheckRadius = 0.0f;
    float speedMultiplier = 1.0f;
    float fxRadius = 0.0f;
    float burstSlowDownDuration = 0.0f;
    float burstFxRadius = 0.0f;
    float burstFxDuration = 0.0f;
    float burstFxParticlesMultiplier = 0.0f;
    float burstFxParticlesSize = 1.0f;
  };

  explicit GrondelFury(GrondelController& owner) : hero(owner) {}

  /// A run starts: the meter shows, empty, with the skill, and hides without it.
  void StartRun();
  /// Charges `count` kills (nothing without the skill or in a fury); a full meter starts the fury.
  void ChargeFury(float count);
  /// The meter empty again.
  void ResetFuryCharge();
  /// The fury's phase advances (the running state's frame step).
  void UpdateFury();
  /// Starts a fury now, charged or not (key B, or a full meter).
  void ActivateFury();
  /// Ends a fury at once: speed, time scale, music and shake back, the colours back to white over
  /// `furyColorsOutTime`, the meter empty.
  void DeactivateFury();

  bool IsFuryOn() const { return furyState != FuryState::Charging; }
  FuryState GetFuryState() const { return furyState; }
  bool HasFury() const { return hasFury; }
  float GetFuryProgress() const { return furyProgress; }
  float GetEnemiesCountToFury() const { return enemiesCountToFury; }
  const FuryFigures& GetFuryFigures() const { return fury; }

 private:
  void UpdateFuryCharge();
  void UpdateFuryDischarge();
  void UpdateFuryBurstSlowDown();
  void UpdateFuryBurst();
  void ActivateFuryBurstSlowDown();
  void ActivateFuryBurst();
  void EnableFurySpeed();
  void SetWorldSpeedMultiplier(float multiplier);
  void ShowFuryProgress();
  void HideFuryProgress();
  void TakeFuryFigures();

  GrondelController& hero;
  FuryState furyState = FuryState::Charging;
  bool hasFury = false;
  /// Progress of the current timed fury phase, 0..1, and 1 / its duration.
  float furyProgress = 0.0f;
  float furyProgressSpeed = 0.0f;
  /// Charge still missing, in kills.
  float enemiesCountToFury = 0.0f;
  float furyColorsInTime = 1.0f;
  float furyColorsOutTime = 2.0f;
  FuryFigures fury;
};

}  // namespace grondel
