#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace grondel {

class Template;

/// A designed arrangement of enemies or bonuses: members placed one after another along the world as it
/// scrolls, each a random one of `prefabs`. Part of an environment's designer data.
struct SpawnGroup {
  GRONDEL_RECORD(SpawnGroup)

  /// The most members a group can have (count + countVariation): every group may be out three times at
  /// once, and its members are made ahead in the clone pool that many times.
  static constexpr int MAX_MEMBERS = 50;
  /// World units: members closer than this would stack on one another (and a stack of bodies at one
  /// place is the physics world's worst case); farther than the longest stretch of the world, never met.
  static constexpr float MIN_DISTANCE = 1.0f;
  static constexpr float MAX_DISTANCE = 100000.0f;

  /// Members in the group, before the random change of countVariation (an integer in [-v, v)).
  int count = 3;
  int countVariation = 1;
  /// World distance between members, and the random change of each distance (a float in [-v, v]).
  float distance = 40.0f;
  float distanceVariation = 10.0f;
  /// Height above the spawn entity (bonuses; enemies ignore it).
  float yOffset = 0.0f;
  std::vector<const Template*> prefabs;

  /// At most MAX_MEMBERS members, and no two closer than MIN_DISTANCE whatever the variation draws.
  void Check(ReadContext& ctx) const;
};

}  // namespace grondel
