#pragma once

#include <string>

#include "content/art/IndexedImage.h"
#include "content/art/WorldShapes.h"

namespace grondel::art {

/// The large far-away pictures that cross the screen once per environment: "mountain" (with its snowcap),
/// "volcano" (lava and smoke), "castle" and "fortress" (keeps on a hill, the second spiked and dark),
/// "moontower" (a broken tower before the moon), "temple" (ruined columns). Drawn with the `far` ramp for
/// their stone, lit and outlined like everything else.
class WorldLandmarks {
 public:
  static bool IsKind(const std::string& kind);
  /// About width × height, without the outline (WorldShapes::Object adds it).
  static IndexedImage Draw(const std::string& kind, int width, int height, const WorldRamps& r, int seed);
};

}  // namespace grondel::art
