#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

/// A source of wind that pushes the particles of the particle systems that take external forces. A
/// spherical zone pushes away from its entity's position inside its radius, weaker towards the rim; a
/// directional zone pushes everywhere along its entity's x axis (rotate the entity to aim it).
class WindZone : public Component {
  GRONDEL_COMPONENT(WindZone)
 public:
  enum class Mode { Directional, Spherical };
  friend constexpr auto EnumNames(Mode*) {
    return std::array{EnumName<Mode>{"Directional", Mode::Directional}, EnumName<Mode>{"Spherical", Mode::Spherical}};
  }

  Mode mode = Mode::Spherical;
  /// World units; spherical zones only.
  float radius = 20.0f;
  /// The main strength: the acceleration it gives a particle, in world units per second squared (at the
  /// centre of a spherical zone), before the particle system's external forces multiplier.
  float windMain = 1.0f;
  /// Random acceleration added per particle and frame, up to this in each axis.
  float windTurbulence = 0.0f;

  /// The steady acceleration at a world position (no turbulence).
  Vec2 AccelerationAt(Vec2 worldPosition) const;

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace grondel
