#pragma once

#include "platform/core/Object.h"

namespace grondel {

class Collider;
class Entity;
class GrondelController;
class RunningState;

/// What the running hero's body and sensors meet: enemies, their weapons, obstacles, bonuses and pits,
/// and what each costs him (nothing, a spare life, or the run). A deadly weapon strike is judged at the
/// next frame step (UpdateWeaponTrigger); until then every other weapon and body contact waits.
class RunningContacts {
 public:
  RunningContacts(GrondelController& owner, RunningState& state) : hero(owner), running(state) {}

  /// A run starts: god mode is taken for the run.
  void StartRun();
  /// A solid, enabled collider entered the body trigger.
  void OnBodyTrigger(Collider& collider);
  /// Contacts of the hero entity's own colliders.
  void OnSensorEnter(Collider& collider);
  void OnSensorStay(Collider& collider);
  void OnSensorExit(Collider& collider);
  /// The deadly weapon strike of the last physics step is acted on.
  void UpdateWeaponTrigger();

  int GetInTrapCounter() const { return inTrapCounter; }
  bool IsReactingToWeaponTrigger() const { return reactToWeaponTrigger; }

 private:
  /// True: the hero died of it.
  bool CollisionWithEnemy(Entity& enemy);
  bool CollisionWithObstacle(Entity& obstacle);
  void CollisionWithBonus(Entity& bonus);
  bool CanEnemyBeDestroyedDuringCollision(Entity& enemy);
  /// An enemy's weapon reaches the hero.
  void EnemyTrigger(Collider& collider);
  bool CanExploitEnemyWeapon(Entity& enemy);
  void TrapTrigger(Collider& collider);

  GrondelController& hero;
  RunningState& running;
  /// God mode as it was when the run started.
  bool godMode = false;
  /// A deadly weapon strike is pending: weapon and body contacts are ignored until it is judged.
  bool reactToWeaponTrigger = false;
  Ref<Entity> weaponTriggerEnemy;
  /// Trap volumes the hero is inside; only the first entry of an overlapping group is judged.
  int inTrapCounter = 0;
};

}  // namespace grondel
