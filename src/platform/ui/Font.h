#pragma once

#include <string>

struct _TTF_Font;

namespace grondel {

/// The game's face, opened through SDL2_ttf at each pixel size on first use and kept: DotGothic16, a pixel
/// font drawn on a grid of 16 dots to the em, for regular and bold text alike. It is searched in the
/// `fonts` folder beside the program (the build copies it there), then in the `fonts` folder of the
/// designer data, then in the system's font folder. Without it, texts fall back to the smooth DejaVu Sans
/// (regular and bold, searched the same way) and the log says so once; without either, texts are not
/// drawn and the log says why once. Nothing fails.
class Fonts {
 public:
  /// Null when the face cannot be opened.
  static _TTF_Font* Get(bool bold, int pixelSize);
  /// Where the regular face was found; empty when nowhere.
  static std::string RegularPath();
  /// Dots to the em of the face in use (its glyphs keep whole, even dots at multiples of it); 0 for a
  /// smooth face.
  static int PixelGrid();
  /// True when the face in use is a pixel font: its glyphs are drawn without smoothing and bold text is
  /// the glyphs again one dot to the right.
  static bool IsPixelFace() { return PixelGrid() > 0; }
  /// The size a text asked at `pixelSize` is drawn at: with a pixel face the nearest multiple of the grid
  /// (halves round down), `lower` multiples below that (never under one grid), or the size itself when it
  /// is under three quarters of a grid (too small for even dots: drawn unsmoothed at its own size); with a smooth face
  /// `pixelSize` itself.
  static int CrispSize(int pixelSize, int lower = 0);
};

}  // namespace grondel
