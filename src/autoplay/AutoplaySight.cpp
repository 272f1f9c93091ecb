#include "autoplay/AutoplaySight.h"

namespace grondel {

void AutoplaySight::Add(const Thing& thing) {
  if (thingCount < MAX_THINGS) {
    things[thingCount++] = thing;
    return;
  }
  size_t farthest = 0;
  for (size_t i = 1; i < thingCount; ++i) {
    if (things[i].left > things[farthest].left) farthest = i;
  }
  if (thing.left < things[farthest].left) things[farthest] = thing;
}

}  // namespace grondel
