/*
 * Turns a tile type into its enumerator's name as static text; a value outside the enumeration
 * leaves the switch and gives "?".
 */
#include "world/TileType.h"

namespace grondel {

std::string_view NameOf(TileType type) {
  switch (type) {
    case TileType::Ground: return "Ground";
    case TileType::EnvironmentEnd: return "EnvironmentEnd";
    case TileType::LastEnvironmentEnd: return "LastEnvironmentEnd";
    case TileType::TrapStart: return "TrapStart";
    case TileType::Trap: return "Trap";
    case TileType::TrapEnd: return "TrapEnd";
  }
  return "?";
}

}  // namespace grondel
