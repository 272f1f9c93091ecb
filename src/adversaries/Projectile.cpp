#include "adversaries/Projectile.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void Projectile::Describe(TypeBuilder<Projectile>& t) {
  t.Base<EnemyController>();
  t.Field("velocity", &Projectile::velocity)
      .Field("angularVelocity", &Projectile::angularVelocity)
      .Field("projectileParent", &Projectile::projectileParent);
}
GRONDEL_REGISTER_COMPONENT(Projectile);

void Projectile::PhysicsStep() {
  SetHorizontalVelocity(-WorldSpeed::Get() - velocity);
  if (rb) rb->SetAngularVelocity(angularVelocity);
}

}  // namespace grondel
