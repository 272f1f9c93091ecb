#include "progress/BackgroundObjects.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void BackgroundObjects::Describe(TypeBuilder<BackgroundObjects>& t) {
  t.Field("spawnDistance", &BackgroundObjects::spawnDistance)
      .Field("spawnDistanceVariation", &BackgroundObjects::spawnDistanceVariation)
      .Field("prefabs", &BackgroundObjects::prefabs);
}

}  // namespace grondel
