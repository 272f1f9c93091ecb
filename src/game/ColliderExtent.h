#pragma once

namespace grondel {

class Entity;

/// Half the height of the bounds of the entity's 2D collider, or 0 when it has none.
float ColliderHalfHeight(const Entity& entity);

}  // namespace grondel
