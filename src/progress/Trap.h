#pragma once

#include "platform/core/Component.h"

namespace grondel {

/// A pit in an environment's ground.
struct Trap {
  GRONDEL_RECORD(Trap)

  /// Index (from 1) of the first pit tile within the environment; the tile before it is the pit's edge.
  int start = 0;
  /// Pit tiles; the tile after them is the far edge.
  int length = 0;
};

}  // namespace grondel
