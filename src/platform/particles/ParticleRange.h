#pragma once

#include "platform/data/FieldCodec.h"

namespace grondel {

/// A particle value that is either a constant or drawn per particle between two constants. Designer data
/// writes a number (`5`) or a pair (`[2, 8]`).
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;

  constexpr ParticleRange() = default;
  constexpr ParticleRange(float constant) : min(constant), max(constant) {}
  constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}

  /// The value at `t` in [0, 1] between the two ends.
  constexpr float At(float t) const { return min + (max - min) * t; }
  constexpr bool IsConstant() const { return min == max; }
  constexpr bool operator==(const ParticleRange&) const = default;
};

template <>
struct FieldCodec<ParticleRange> {
  static void Read(const Json& j, ParticleRange& out, ReadContext& ctx) {
    if (j.is_number()) {
      out = ParticleRange(j.get<float>());
      return;
    }
    if (j.is_array() && j.size() == 2) {
      out = ParticleRange(detail::ReadNumberAt(j, 0, ctx), detail::ReadNumberAt(j, 1, ctx));
      return;
    }
    ctx.Fail(std::string("expected a number or a range [min, max], got ") + JsonKind(j));
  }
  static void Write(const ParticleRange& v, OrderedJson& out) {
    if (v.IsConstant()) {
      out = v.min;
    } else {
      out = OrderedJson::array({v.min, v.max});
    }
  }
};

}  // namespace grondel
