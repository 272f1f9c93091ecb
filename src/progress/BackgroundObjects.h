#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace grondel {

class Template;

/// How an environment scatters one layer of background objects (or its clouds): the distance, in the
/// layer's own scrolled units, between two spawns and its random spread, and the templates to pick from.
/// A spacing of 0 or less is refused at start-up: the layer would spawn without end.
struct BackgroundObjects {
  GRONDEL_RECORD(BackgroundObjects)

  float spawnDistance = 100.0f;
  float spawnDistanceVariation = 50.0f;
  std::vector<const Template*> prefabs;
};

}  // namespace grondel
