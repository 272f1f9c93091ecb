#pragma once

#include <string_view>

namespace grondel {

/// What a tile laid by the ground is, as the environment sequence classifies it. The spawner receives it
/// with every new tile.
enum class TileType {
  /// An ordinary ground tile.
  Ground = 0,
  /// The last tile of an environment that another one follows.
  EnvironmentEnd = 1,
  /// The last tile of the last environment.
  LastEnvironmentEnd = 2,
  /// The edge tile just before a pit.
  TrapStart = 3,
  /// A pit tile.
  Trap = 4,
  /// The edge tile just after a pit.
  TrapEnd = 5,
};

std::string_view NameOf(TileType type);

}  // namespace grondel
