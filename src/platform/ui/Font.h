#pragma once

#include <string>

struct _TTF_Font;

namespace grondel {

/// The game's two faces (regular and bold DejaVu Sans), opened through SDL2_ttf at each pixel size on
/// first use and kept. Searched in the `fonts` folder beside the program (the build copies them there),
/// then in the `fonts` folder of the designer data, then in the system's DejaVu folder. A missing font is
/// said once in the log and texts are then not drawn; nothing fails.
class Fonts {
 public:
  /// Null when the face cannot be opened.
  static _TTF_Font* Get(bool bold, int pixelSize);
  /// Where the regular face was found; empty when nowhere.
  static std::string RegularPath();
};

}  // namespace grondel
