#pragma once

#include "adversaries/Destructor.h"
#include "adversaries/EnemyLinks.h"
#include "adversaries/WeaponTriggerWeakness.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "world/WorldSpeed.h"

namespace grondel {

class Animator;
class AudioClip;
class Rigidbody;
class Template;

/// Everything the hero can hit: an entity tagged "Enemy" with a rigid body, a collider and, for the kinds
/// that animate, an animator. A weapon is a trigger collider on the entity or a child, also tagged
/// "Enemy"; the hero finds the enemy from it with GetComponentInParent<EnemyController>().
///
/// The hero asks every enemy the questions below (virtual, in this order) and breaks it with
/// TakeDynamicHit or TakeStaticHit. The base class never moves by itself; each kind sets its own velocity
/// in its physics step, keeping the vertical velocity, and one that moves with the ground has the
/// horizontal velocity minus the world speed.
///
/// Distances to the hero compare squared lengths of the 3D difference (z included) with squares taken
/// once when the kind is created: the hero is near when the squared distance is strictly below the
/// square, so a distance changed later has no effect.
class EnemyController : public Component {
  GRONDEL_COMPONENT(EnemyController)
 public:
  /// Breaks this enemy into debris; its `parent` is the spawner's parts entity of enemies.
  Destructor destructor;
  /// Cloned where the enemy is hit; optional. It must end itself.
  const Template* hitFxPrefab = nullptr;
  /// Where the hit effect goes: true = the x of the centre of the enemy's collider bounds with the
  /// template's own y and z; false = the enemy's own position.
  bool preserveHifFxYX = true;
  /// Paid for the kill before the multiplier.
  int coins = 100;

  // --- the hero's questions, in slot order -----------------------------------------------------------

  virtual void OnStartGame() {}
  virtual void OnSkillsMenu() {}
  virtual bool CanBeAttackedFromGround() { return true; }
  virtual bool CanBeAttackedFromAir() { return true; }
  virtual bool CanBeDestroyedOnCollision() { return true; }
  virtual void OnSurvivedCollision() {}
  virtual bool IsFinalEnemy() { return false; }
  virtual bool IsProjectile() { return false; }
  virtual Entity* GetProjectileParent() { return nullptr; }
  virtual WeaponTriggerWeakness GetWeaponTriggerWeakness() { return WeaponTriggerWeakness::None; }
  /// The enemy's weapon has ended the hero's run: it stops and waits for the final hit.
  virtual void OnWeaponTrigger();
  /// The cleaner is about to destroy the enemy, which left the play area.
  virtual void OnCleanup() {}

  // --- hits ------------------------------------------------------------------------------------------

  /// Counts the kill in the save record, spawns the hit effect, breaks the enemy into debris that slides
  /// away with the world and destroys its entity. An enemy is broken once: its colliders are switched off
  /// at the first hit, and a second hit (two triggers of the hero reporting it in one step) does nothing.
  void TakeDynamicHit(Vec2 initiatorPosition, float destructionForce);
  /// The same, with debris that stays where it lands (the hero's last blow of a lost run).
  void TakeStaticHit(Vec2 initiatorPosition, float destructionForce);
  /// Hit already, or being destroyed: the hero's checks skip it.
  bool IsDestroyed() const;

  void OnCreate() override;
  /// The spawner's parts entity of the scene it now plays in.
  void OnReuse() override;
  void ListPooledTemplates(std::vector<PooledTemplate>& out) const override;
  void OnCollisionEnter(const Collision& collision) override;

  /// The hero's entity (the one tagged "Player"), or null.
  static Entity* FindHero();
  /// The game's run has ended (EnemyLinks).
  static bool IsGameOver() { return EnemyLinks::IsGameOver(); }
  /// Plays a sound on the audio controller's channel of the world's sounds (nothing without one).
  static void PlayMiscSfx(const AudioClip* clip);

 protected:
  Rigidbody* rb = nullptr;
  Animator* animator = nullptr;

  /// Turns the enemy about (negates the x of its local scale).
  void Flip();
  /// Whether the hero is strictly nearer than the distance whose square is given.
  bool IsGrondelWithin(float squaredDistance) const;
  /// Sets the horizontal velocity, keeping the vertical one.
  void SetHorizontalVelocity(float x);
  /// Moves with the ground: horizontal velocity minus the world speed.
  void MoveWithGround() { SetHorizontalVelocity(-WorldSpeed::Get()); }
  void SetTrigger(const char* name);

 private:
  void TakeHit(Vec2 initiatorPosition, float destructionForce, bool staticDestruction);
  void SpawnFx();
  /// Colliders off, so that nothing reports the enemy again before it is gone.
  void DisableColliders();

  struct RunState {
    /// Broken by the hero: its colliders are off and it is on its way back to the pool.
    bool hit = false;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
