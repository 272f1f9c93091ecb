#include "adversaries/SorcererEnemyController.h"

#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ClonePool.h"
#include "platform/scene/SceneManager.h"

namespace grondel {

void SorcererEnemyController::Describe(TypeBuilder<SorcererEnemyController>& t) {
  t.Base<EnemyController>();
  t.Field("weaponTrigger", &SorcererEnemyController::weaponTrigger)
      .Field("distanceToAttack", &SorcererEnemyController::distanceToAttack)
      .Field("attackFxSlot", &SorcererEnemyController::attackFxSlot)
      .Field("attackFxPrefab", &SorcererEnemyController::attackFxPrefab, OPTIONAL_REF)
      .Field("vulnerableToJumpAttack", &SorcererEnemyController::vulnerableToJumpAttack);
}
GRONDEL_REGISTER_COMPONENT(SorcererEnemyController);

void SorcererEnemyController::OnCreate() {
  EnemyController::OnCreate();
  squaredDistanceToAttack = distanceToAttack * distanceToAttack;
}

void SorcererEnemyController::FrameStep() {
  if (!isAttacking && IsHeroWithin(squaredDistanceToAttack)) Attack();
}

void SorcererEnemyController::Attack() {
  SetTrigger("Attack");
  isAttacking = true;
  if (!attackFxPrefab) return;
  Entity* slot = attackFxSlot.Get();
  const Vec3 at = slot ? slot->Position() : GetEntity().Position();
  Entity* fx = TakeClone(*attackFxPrefab, at);
  if (!fx) return;
  if (slot) fx->SetParent(slot, true);
  attackFx = Ref<Entity>(fx);
}

void SorcererEnemyController::PhysicsStep() {
  if (canMove) MoveWithGround();
}

void SorcererEnemyController::OnWeaponTrigger() {
  canMove = false;
  if (rb) rb->SetVelocity({0.0f, 0.0f});
  SetTrigger("Idle");
  if (Entity* fx = attackFx.Get()) {
    std::vector<ParticleSystem*> systems;
    fx->GetComponentsInChildren(systems, true);
    for (ParticleSystem* ps : systems) ps->Stop();
  }
  if (Collider* trigger = weaponTrigger.Get()) trigger->SetEnabled(false);
}

void SorcererEnemyController::ListPooledPrefabs(std::vector<PooledPrefab>& out) const {
  EnemyController::ListPooledPrefabs(out);
  if (attackFxPrefab) out.push_back({attackFxPrefab, 2});
}

void SorcererEnemyController::OnReuse() {
  EnemyController::OnReuse();
  isAttacking = false;
  canMove = true;
  attackFx.Reset();
}

}  // namespace grondel
