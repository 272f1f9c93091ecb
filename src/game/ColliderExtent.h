#pragma once

namespace grondel {

class Entity;

/// Half the height of the bounds of the entity's 2D collider, or 0 when it has none. (Kept apart from
/// the interface code: the physics and the drawing headers each define a Bounds of their own.)
float ColliderHalfHeight(const Entity& entity);

}  // namespace grondel
