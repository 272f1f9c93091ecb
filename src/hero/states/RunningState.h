#pragma once

#include "hero/GrondelController.h"
#include "hero/states/RunningContacts.h"

namespace grondel {

/// The hero runs: he reads touches and keys, jumps and double-jumps, attacks on the ground and in the
/// air, strikes what his weapon circle touches, and meets what his body and sensors meet
/// (RunningContacts). The work is the parts': movement, attacks, fury, lives.
///
/// Input: a touch that begins on the left half of the screen (exactly half included) or the C key
/// jumps; one on the right half or the V key attacks. Several touches that begin in one frame each act,
/// in index order.
class RunningState : public GrondelController::IState {
 public:
  explicit RunningState(GrondelController& owner) : IState(owner), contacts(owner, *this) {}
  GrondelController::State GetId() const override { return GrondelController::State::Running; }
  void Enter() override;
  /// Input, the recent hit's distance, the pending weapon strike, the fury, the timed attack, the
  /// immortality, then the shared cooldowns. Nothing while the game is paused: the hero's steps run at a
  /// time scale of 0 too.
  void FrameStep() override;
  /// The ground check, "vSpeed", and his place held.
  void PhysicsStep() override;
  void OnAttackTrigger(Collider& other) override;
  void OnBodyTrigger(Collider& collider) override { contacts.OnBodyTrigger(collider); }
  void OnSensorEnter(Collider& collider) override { contacts.OnSensorEnter(collider); }
  void OnSensorStay(Collider& collider) override { contacts.OnSensorStay(collider); }
  void OnSensorExit(Collider& collider) override { contacts.OnSensorExit(collider); }
  void OnRollAnimationFinished() override;
  void OnNemesisFleed() override;
  void OnInAir() override;
  void OnLanded() override;

  /// A jump from the ground or a double jump in the air, as the skills allow; before the jump is bought,
  /// the answer pointing to the tent.
  void Jump();
  /// A ground attack, or in the air the jump attack before a double jump and the double-jump attack
  /// after it.
  void Attack();
  /// The weapon (or a deadly contact the hero survives) reaches an enemy: hit as the attack may, paid
  /// and charging the fury unless `survivedDeadlyCollision`; the nemesis down wins the run.
  void DoEnemyAttack(Entity& enemy, bool survivedDeadlyCollision, bool forceAttack);
  void DoObstacleAttack(Entity& obstacle, bool survivedDeadlyCollision);
  /// Ends the run from the running state; `finalEnemy`: the nemesis was killed (victory).
  void GameOver(bool finalEnemy);

  RunningContacts& GetContacts() { return contacts; }
  const RunningContacts& GetContacts() const { return contacts; }

 private:
  void UpdateInput();
  /// A jump asked for before the jump skill is bought: the bubble pointing to the tent.
  void AnswerJumpWithoutSkill();

  RunningContacts contacts;
};

}  // namespace grondel
