#pragma once

#include <cstdint>
#include <string>

#include "content/art/IndexedImage.h"
#include "content/art/Palette.h"
#include "content/art/Ramp.h"

namespace grondel::art {

/// The ramps one environment's world pictures are drawn with (entries of its recoloured palette).
struct WorldRamps {
  Ramp surface;  // the top of the ground (grass, sand, snow, ash)
  Ramp body;     // the ground under it (soil, stone blocks, basalt)
  Ramp rock;     // stones, spikes, rocks
  Ramp foliage;  // leaves, needles, reeds
  Ramp wood;     // trunks, branches
  Ramp accent;   // flowers, lava, crystals, lit windows
  Ramp far;      // landmarks: hazy far-away material
  Ramp snow;     // caps, moon, bones
  uint8_t outline = 1;
};

/// Procedural pictures of the world, all lit from the top left like the hero, with a one-pixel outline
/// (sideways only) except for clouds. The same arguments give the same pixels.
class WorldShapes {
 public:
  /// Deterministic noise: a well-mixed number for (x, y, seed).
  static uint32_t Hash(int x, int y, int seed);
  /// A random-looking number in [0, n) for (x, y, seed); 0 when n is 0 or less.
  static int Noise(int x, int y, int seed, int n);
  /// A float in [0, 1) for (x, y, seed).
  static float Noise01(int x, int y, int seed);
  /// The shaded picture of `mask` (ShadeMask into a new image of its size).
  static IndexedImage Shaded(const IndexedImage& mask, const Ramp& ramp, int radius = 3);

  /// Shades every opaque pixel of `mask` into `target` with a ramp, from a surface normal estimated from
  /// the shape's edges within `radius` pixels: edges facing the light catch the highlight, the others
  /// the shadow, the inside the base shade.
  static void ShadeMask(const IndexedImage& mask, IndexedImage& target, const Ramp& ramp, int radius = 3);

  /// A ground tile `width` × `height` with its surface on the top row. `variant` changes only the inside
  /// of the tile, never its edges, so any two tiles meet without a seam. `pattern`: "soil", "bricks",
  /// "cracks", "mud".
  static IndexedImage GroundTile(int width, int height, const WorldRamps& r, const std::string& pattern, int surfaceDepth,
                                 int fringe, int speckles, int variant, int seed);
  /// The environment's last tile: a ground tile with a boundary stone standing on it. The picture is
  /// taller than the tile by `rise` rows above the ground line (its pivot's height from the top).
  static IndexedImage EndTile(const IndexedImage& ground, const WorldRamps& r, int* rise = nullptr);
  /// The edge before a pit (mirror it for the edge after): the ground falls away on its right.
  static IndexedImage EdgeTile(const IndexedImage& ground, const WorldRamps& r);
  /// A pit tile: open to the background above, a row of spikes at its bottom.
  static IndexedImage PitTile(int width, int height, const WorldRamps& r, int variant);

  /// A standing object or landmark of a kind (see the .cpp for the kinds), about width × height.
  static IndexedImage Object(const std::string& kind, int width, int height, const WorldRamps& r, int seed);
  /// A cloud: "puffy", "long" or "wisp", drawn in the paper ramp (white at the top) to be tinted.
  static IndexedImage Cloud(const std::string& kind, int width, int height, const Ramp& paper, int seed);
  static bool IsObjectKind(const std::string& kind);
  static bool IsCloudKind(const std::string& kind);
};

}  // namespace grondel::art
