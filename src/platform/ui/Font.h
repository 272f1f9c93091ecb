#pragma once

#include <string>

struct _TTF_Font;
struct SDL_Surface;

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
  /// (halves round down) and `lower` multiples below that; the size itself when that leaves no multiple
  /// or when it is under three quarters of a grid (too small for whole dots: drawn unsmoothed at its own
  /// size). With a smooth face `pixelSize` itself.
  static int CrispSize(int pixelSize, int lower = 0);

  /// The glyphs of `text` at `pixelSize`, white on clear, or null (no face, or nothing to draw); the
  /// caller frees it. With the pixel face at a multiple of its grid every dot is a square of
  /// pixelSize / grid pixels: the face is rasterised at twice its grid, where each dot covers two pixels
  /// square, and read back one pixel per dot (rasterised at one grid its overlapping dots would run into
  /// each other). Otherwise the face is rendered at that size: unsmoothed for the pixel face, smoothed
  /// for a smooth one. A pixel face's bold is drawn by the text, not here.
  static SDL_Surface* Render(const std::string& text, bool bold, int pixelSize);
  /// The width of Render's picture of `text`, in pixels; 0 without a face.
  static int Width(const std::string& text, bool bold, int pixelSize);
  struct LineMetrics {
    int ascent = 0;    ///< baseline below the picture's top
    int height = 0;    ///< the picture's height
    int lineSkip = 0;  ///< from one baseline to the next
  };
  /// A line's metrics at that size, as Render draws it; all 0 without a face.
  static LineMetrics Metrics(bool bold, int pixelSize);
};

}  // namespace grondel
