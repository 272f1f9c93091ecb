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
  t.RunState(&SorcererEnemyController::run_);
  t.Field("weaponTrigger", &SorcererEnemyController::weaponTrigger)
      .Field("distanceToAttack", &SorcererEnemyController::distanceToAttack)
      .Field("attackFxSlot", &SorcererEnemyController::attackFxSlot)
      .Field("attackFxPrefab", &SorcererEnemyController::attackFxPrefab, OPTIONAL_REF)
      .Field("vulnerableToJumpAttack", &SorcererEnemyController::vulnerableToJumpAttack);
}
GRONDEL_REGISTER_COMPONENT(SorcererEnemyController);

void SorcererEnemyController::OnCreate() {
  EnemyController::OnCreate();
  run_.squaredDistanceToAttack = distanceToAttack * distanceToAttack;
}

void SorcererEnemyController::FrameStep() {
  if (!run_.isAttacking && IsGrondelWithin(run_.squaredDistanceToAttack)) Attack();
}

void SorcererEnemyController::Attack() {
  SetTrigger("Attack");
  run_.isAttacking = true;
  if (!attackFxPrefab) return;
  Entity* slot = attackFxSlot.Get();
  const Vec3 at = slot ? slot->Position() : GetEntity().Position();
  Entity* fx = TakeClone(*attackFxPrefab, at);
  if (!fx) return;
  if (slot) fx->SetParent(slot, true);
  run_.attackFx = Ref<Entity>(fx);
}

void SorcererEnemyController::PhysicsStep() {
  if (run_.canMove) MoveWithGround();
}

void SorcererEnemyController::OnWeaponTrigger() {
  run_.canMove = false;
  if (rb) rb->SetVelocity({0.0f, 0.0f});
  SetTrigger("Idle");
  if (Entity* fx = run_.attackFx.Get()) {
    std::vector<ParticleSystem*> systems;
    fx->GetComponentsInChildren(systems, true);
    for (ParticleSystem* ps : systems) ps->Stop();
  }
  if (Collider* trigger = weaponTrigger.Get()) trigger->SetEnabled(false);
}

void SorcererEnemyController::ListPooledTemplates(std::vector<PooledTemplate>& out) const {
  EnemyController::ListPooledTemplates(out);
  if (attackFxPrefab) out.push_back({attackFxPrefab, 2});
}

}  // namespace grondel
