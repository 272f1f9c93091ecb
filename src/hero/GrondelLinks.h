#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace grondel {

class AudioClip;
class Entity;
class EnemyController;
class ObstacleController;
struct EnvironmentType;

/// What the hero asks of the rest of the main scene: the game's state of play and counters, the world
/// speed, the audio controller's channels for the hero, the camera's shake. Every reach out of the hero
/// goes through here, and each one tests that its target lives: a menu scene has no game, and a test
/// scene may have none of them.
struct GrondelLinks {
  /// The game that runs the hero's scene, which lives in a folder above him: it implements this and sets
  /// itself with SetGame for its life. The functions of GrondelLinks below say what each question
  /// answers without a game; the news then goes nowhere.
  class Game {
   public:
    /// The Speed skill's multiplier of the current run.
    virtual float RunSpeedMultiplier() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsOnRunControl(Vec2 screen) const = 0;
    /// The environment the ground is in; null without a ground.
    virtual const EnvironmentType* CurrentEnvironment() const = 0;
    virtual void StartRun() = 0;
    virtual void OnJump() = 0;
    virtual void OnAttack() = 0;
    virtual void OnEnemyDestroyed(EnemyController& enemy) = 0;
    virtual void OnObstacleDestroyed(const ObstacleController& obstacle) = 0;
    virtual void OnCoinsCollected(int coins) = 0;
    virtual void OnSurvivedDeadlyCollision() = 0;
    virtual void OnGameOver(bool finalEnemyKilled) = 0;
    virtual void OnFury(bool enabled) = 0;

   protected:
    ~Game() = default;
  };
  static void SetGame(Game* game) { game_ = game; }
  static Game* GetGame() { return game_; }

  /// A game runs this scene.
  static bool HasGame();
  /// The world speed (WorldSpeed's), world units per second.
  static float WorldSpeed();
  /// The speed-skill multiplier of the current run; 1 without a game.
  static float RunSpeedMultiplier();
  /// The world's speed multiplier as the hero's loops should sound it (the Speed skill's times the
  /// fury's); 1 without a game.
  static float EffectiveSpeedMultiplier();
  /// The state of play is the pause.
  static bool IsGamePaused();
  /// A screen point lies on one of the run's own controls (the pause button): not a jump or an attack.
  static bool IsOnRunControl(Vec2 screen);

  // Notifications to the game controller.
  static void StartRun();
  static void OnJump();
  static void OnAttack();
  static void OnEnemyDestroyed(Entity& enemy);
  /// Pays the obstacle's coins through the multiplier.
  static void OnObstacleDestroyed(const ObstacleController& obstacle);
  /// Coins of a bonus, through the combo multiplier.
  static void OnCoinsCollected(int coins);
  /// A deadly contact cost a life: the combo multiplier drops to 0.
  static void OnSurvivedDeadlyCollision();
  /// The run is over: the world stops, the file is saved, the victory or game-over text shows.
  static void OnGameOver(bool finalEnemyKilled);
  static void OnFury(bool enabled);
  /// The fury's multiplier of the world speed (1 outside fury), set into WorldSpeed.
  static void SetSpeedMod(float speedMod);
  /// The pit sound of the environment the hero runs in; null without one.
  static AudioClip* CurrentTrapSfx();

  // The hero's sound channels.
  static void PlayVoiceSfx(AudioClip* clip, bool highPriority);
  static void PlayRandomVoiceSfx(const std::vector<AudioClip*>& clips, bool highPriority);
  static void PlayFxSfx(AudioClip* clip);
  static void PlayMiscSfx(AudioClip* clip);
  static void PlayLoop1Sfx(AudioClip* clip, float pitch);
  static void StopLoop1Sfx();
  /// Loop channel 2 carries the immortality sound.
  static void PlayLoop2Sfx(AudioClip* clip, float pitch);
  static void SetLoop2SfxVolume(float volume);
  static void StopLoop2Sfx();
  /// 0 menu, 1 run, 2 fury.
  static void PlayMusic(int index);

  /// The camera's short shake when a dive lands.
  static void DownShake();
  /// The fury's continuous shake.
  static void StartFuryShake();
  static void StopFuryShake();
  /// The shader-wide colours, eased over `time` seconds.
  static void SetGlobalColors(Color global, Color sky, Color enemies, float time);

  // What an enemy or obstacle says to the hero's hits.
  static bool IsFinalEnemy(Entity& enemy);
  /// The enemy has been hit already this frame (its destruction comes at the frame's end).
  static bool IsEnemyDestroyed(Entity& enemy);
  /// The enemy accepts an attack from the ground (ground attacks, roll, fury) or from the air.
  static bool CanEnemyBeAttacked(Entity& enemy, bool fromGround);
  /// The enemy is killed: it breaks where it stands (`staticHit`) or flies apart away from `position`.
  static void EnemyTakeHit(Entity& enemy, Vec2 position, float destructionForce, bool staticHit);
  /// The enemy controller of a collider's entity: on itself or on a parent (weapons, shields); or null.
  static EnemyController* EnemyOf(Entity& entity);

  // The end of a run.
  /// A projectile (an enemy that says so, on the entity or a parent) breaks where it stands, pushed from
  /// `position` with the world speed; false for anything else.
  static bool BreakProjectile(Entity& entity, Vec2 position);
  /// Writes the save record to its file; nothing without a GameState.
  static void SaveProgress();

 private:
  static inline Game* game_ = nullptr;
};

}  // namespace grondel
