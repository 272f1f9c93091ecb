#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace grondel::art {

/// The shades of one material as palette entries, lightest first. Shapes pick their shade from how much
/// light a pixel's surface catches, so every material is lit the same way.
struct Ramp {
  std::vector<uint8_t> shades;

  bool IsEmpty() const { return shades.empty(); }
  int Count() const { return static_cast<int>(shades.size()); }
  uint8_t Lightest() const { return shades.empty() ? 0 : shades.front(); }
  uint8_t Darkest() const { return shades.empty() ? 0 : shades.back(); }
  uint8_t At(int i) const { return shades.empty() ? 0 : shades[static_cast<size_t>(math::Clamp(i, 0, Count() - 1))]; }

  /// The shade for a lighting value in 0..1 (1: facing the light, about 0.8: facing the viewer). The
  /// darkest shade of a ramp of four or more is kept for creases, so plain surfaces use the others; the
  /// thresholds keep the highlight to the rims that face the light and the base shade on the front.
  uint8_t Pick(float light) const {
    if (shades.empty()) return 0;
    const int usable = Count() >= 4 ? Count() - 1 : Count();
    static constexpr float T2[] = {0.62f};
    static constexpr float T3[] = {0.9f, 0.55f};
    static constexpr float T4[] = {0.93f, 0.81f, 0.5f};
    static constexpr float T5[] = {0.95f, 0.86f, 0.7f, 0.45f};
    const float* t = usable == 2 ? T2 : usable == 3 ? T3 : usable == 4 ? T4 : T5;
    const int steps = std::min(usable, 5) - 1;
    int i = 0;
    while (i < steps && light < t[i]) ++i;
    return At(i);
  }
};

/// Where the light comes from: the top left and a little from the viewer, the same for every sprite.
struct Light {
  float x = -0.55f;
  float y = 0.62f;
  float z = 0.56f;

  /// Lighting value in 0..1 of a surface with the given normal (frame space, y up, z towards the viewer),
  /// with the ambient part that keeps the shadow side readable.
  float Of(float nx, float ny, float nz) const {
    const float len = std::sqrt(x * x + y * y + z * z);
    const float d = (nx * x + ny * y + nz * z) / (len > 0.0f ? len : 1.0f);
    return math::Clamp01(0.5f + 0.5f * d);
  }
};

/// Ordered dithering: whether the pixel (x, y) takes the second colour of a mix with `level` sixteenths of
/// it. The 4 x 4 Bayer pattern keeps mixes regular, which reads as a texture rather than as noise.
inline bool Dither(int x, int y, int level) {
  static constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return BAYER[y & 3][x & 3] < level;
}

}  // namespace grondel::art
