#include "progress/SpawnGroup.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void SpawnGroup::Describe(TypeBuilder<SpawnGroup>& t) {
  t.Field("count", &SpawnGroup::count, 0, MAX_MEMBERS)
      .Field("countVariation", &SpawnGroup::countVariation, 0, MAX_MEMBERS)
      .Field("distance", &SpawnGroup::distance, MIN_DISTANCE, MAX_DISTANCE)
      .Field("distanceVariation", &SpawnGroup::distanceVariation, 0.0f, MAX_DISTANCE)
      .Field("yOffset", &SpawnGroup::yOffset)
      .Field("prefabs", &SpawnGroup::prefabs);
  t.Check(&SpawnGroup::Check);
}

void SpawnGroup::Check(ReadContext& ctx) const {
  if (count + countVariation > MAX_MEMBERS) {
    ctx.Fail("a group has at most " + std::to_string(MAX_MEMBERS) + " members (count + countVariation), not " +
             std::to_string(count + countVariation));
  }
  // Each distance is rounded to a whole number after the variation is drawn.
  if (std::nearbyint(distance - distanceVariation) < MIN_DISTANCE) {
    ctx.FailAt("/distanceVariation", "members may come closer than " + FormatNumber(MIN_DISTANCE) +
                                         " (distance - distanceVariation is " +
                                         FormatNumber(distance - distanceVariation) + ")");
  }
}

}  // namespace grondel
