/*
 * Ties the fields of a spawn group to the names the type builder knows them by; renaming a string
 * changes that name, not the member.
 */
#include "world/SpawnGroup.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void SpawnGroup::Describe(TypeBuilder<SpawnGroup>& t) {
  t.Field("count", &SpawnGroup::count)
      .Field("countVariation", &SpawnGroup::countVariation)
      .Field("distance", &SpawnGroup::distance)
      .Field("distanceVariation", &SpawnGroup::distanceVariation)
      .Field("yOffset", &SpawnGroup::yOffset)
      .Field("prefabs", &SpawnGroup::prefabs);
}

}  // namespace grondel
