#pragma once

namespace grondel {

/// The size of the picture being drawn, in pixels (the rendering resolution, which a cap can make smaller
/// than the window). Screen positions are in these pixels, origin at the bottom-left, y upwards.
class Screen {
 public:
  /// The sizes a window, and a resize of it, may have in pixels: from a thumbnail to beyond any display
  /// (8K is 7680 wide); a larger one would only allocate drawing targets of gigabytes.
  static constexpr int MIN_SIDE = 16;
  static constexpr int MAX_SIDE = 8192;

  static int Width() { return width_; }
  static int Height() { return height_; }
  /// Set by the drawing device (and by tests that need a screen without one).
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
};

}  // namespace grondel
