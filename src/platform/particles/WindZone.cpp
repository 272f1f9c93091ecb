/*
 * A zone enters the engine's WindZoneRegistry when it activates and leaves it when it deactivates.
 * AccelerationAt works from the entity's current transform on each call, so moving or turning the
 * entity takes effect without registering again.
 */
#include "platform/particles/WindZone.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/particles/WindZoneRegistry.h"

namespace grondel {

void WindZone::Describe(TypeBuilder<WindZone>& t) {
  t.Field("mode", &WindZone::mode)
      .Field("radius", &WindZone::radius)
      .Field("windMain", &WindZone::windMain)
      .Field("windTurbulence", &WindZone::windTurbulence);
}
GRONDEL_REGISTER_COMPONENT(WindZone);

void WindZone::OnActivate() { GetEntity().GetEngine().System<WindZoneRegistry>().Add(this); }

void WindZone::OnDeactivate() { GetEntity().GetEngine().System<WindZoneRegistry>().Remove(this); }

Vec2 WindZone::AccelerationAt(Vec2 worldPosition) const {
  const Entity& e = GetEntity();
  if (mode == Mode::Directional) {
    const float radians = e.Rotation() * math::DEG2RAD;
    return Vec2(std::cos(radians), std::sin(radians)) * windMain;
  }
  const Vec2 away = worldPosition - e.Position().XY();
  const float distance = away.Magnitude();
  if (radius <= 0.0f || distance >= radius) return {};
  // At the centre itself there is no direction to push in.
  if (distance < 1e-4f) return {};
  // Dividing by distance turns away into a unit vector, and the bracket fades the strength
  // linearly: windMain 2, radius 20 and distance 5 give 2 * 0.75 = 1.5.
  return away * (windMain * (1.0f - distance / radius) / distance);
}

}  // namespace grondel
