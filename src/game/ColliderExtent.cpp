/*
 * Measures how far a collider's bounds reach from their centre: bounds 2 units high give 1.
 */
#include "game/ColliderExtent.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace grondel {

float ColliderHalfHeight(const Entity& entity) {
  const Collider* collider = entity.GetComponent<Collider>();
  return collider ? collider->GetBounds().Extents().y : 0.0f;
}

}  // namespace grondel
