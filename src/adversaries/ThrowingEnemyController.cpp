#include "adversaries/ThrowingEnemyController.h"

#include "adversaries/Projectile.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/ClonePool.h"
#include "platform/scene/SceneManager.h"

namespace grondel {

void ThrowingEnemyController::Describe(TypeBuilder<ThrowingEnemyController>& t) {
  t.Base<EnemyController>();
  t.RunState(&ThrowingEnemyController::run_);
  t.Field("distanceToAttack", &ThrowingEnemyController::distanceToAttack)
      .Field("projectileSlot", &ThrowingEnemyController::projectileSlot)
      .Field("projectilePrefab", &ThrowingEnemyController::projectilePrefab, OPTIONAL_REF);
}
GRONDEL_REGISTER_COMPONENT(ThrowingEnemyController);

void ThrowingEnemyController::OnCreate() {
  EnemyController::OnCreate();
  run_.squaredDistanceToAttack = distanceToAttack * distanceToAttack;
}

void ThrowingEnemyController::FrameStep() {
  if (!run_.hasAttacked && IsGrondelWithin(run_.squaredDistanceToAttack)) Attack();
}

void ThrowingEnemyController::Attack() {
  SetTrigger("Attack");
  run_.hasAttacked = true;
  if (!projectilePrefab) return;
  const Entity* slot = projectileSlot.Get();
  const Vec3 at = slot ? slot->Position() : GetEntity().Position();
  Entity* clone = TakeClone(*projectilePrefab, at);
  if (!clone) return;
  if (auto* projectile = clone->GetComponent<Projectile>()) projectile->projectileParent = Ref<Entity>(&GetEntity());
}

void ThrowingEnemyController::ListPooledTemplates(std::vector<PooledTemplate>& out) const {
  EnemyController::ListPooledTemplates(out);
  if (projectilePrefab) out.push_back({projectilePrefab, 2});
}

}  // namespace grondel
