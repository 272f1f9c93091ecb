#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "progress/GameState.h"

namespace grondel::testing {

/// The save file's text as it is on disk now (empty when there is none).
inline std::string SaveFileText() {
  std::ifstream in(GameState::GetSaveFilePath(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace grondel::testing
