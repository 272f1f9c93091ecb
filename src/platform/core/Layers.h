#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grondel {

/// The 32 named layers of entities. Layer 0 is "Default"; designer data names the others.
class Layers {
 public:
  static constexpr int COUNT = 32;

  /// -1 when no layer has that name.
  static int IndexOf(std::string_view name);
  static const std::string& NameOf(int index);
  /// Replaces the names; index i gets names[i]. Unnamed layers have empty names.
  static void SetNames(const std::vector<std::string>& names);

 private:
  static std::array<std::string, COUNT>& Names();
};

/// A set of layers, one bit per layer index.
struct LayerMask {
  uint32_t bits = 0;

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static constexpr LayerMask All() { return {0xffffffffu}; }
  static constexpr LayerMask Of(int layer) { return {1u << layer}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace grondel
