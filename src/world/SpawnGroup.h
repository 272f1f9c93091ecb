#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace grondel {

class Template;

/// A designed arrangement of enemies or bonuses: members placed one after another along the world as it
/// scrolls, each a random one of `prefabs`. Part of an environment's designer data.
struct SpawnGroup {
  GRONDEL_RECORD(SpawnGroup)

  /// Members in the group, before the random change of countVariation (an integer in [-v, v)).
  int count = 3;
  int countVariation = 1;
  /// World distance between members, and the random change of each distance (a float in [-v, v]).
  float distance = 40.0f;
  float distanceVariation = 10.0f;
  /// Height above the spawn entity (bonuses; enemies ignore it).
  float yOffset = 0.0f;
  std::vector<const Template*> prefabs;
};

}  // namespace grondel
