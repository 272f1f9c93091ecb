#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grondel::art {

/// A picture whose pixels are palette entries (0..63), entry 0 being transparent. Row 0 is the top row,
/// as in every image file; the rig's frame space (y up) is converted when it is drawn.
class IndexedImage {
 public:
  static constexpr uint8_t TRANSPARENT = 0;

  IndexedImage() = default;
  IndexedImage(int width, int height) : width_(width), height_(height), pixels_(Size(width, height), TRANSPARENT) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  /// Entry at (x, y); transparent outside the picture.
  uint8_t At(int x, int y) const { return Contains(x, y) ? pixels_[Offset(x, y)] : TRANSPARENT; }
  /// Writes one pixel; writes outside the picture are dropped, so shapes may cross the border.
  void Set(int x, int y, uint8_t index) {
    if (Contains(x, y)) pixels_[Offset(x, y)] = index;
  }
  bool IsOpaque(int x, int y) const { return At(x, y) != TRANSPARENT; }

  void Fill(uint8_t index) { pixels_.assign(pixels_.size(), index); }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  /// Copies the opaque pixels of `source` with its top-left corner at (x, y), mirrored when `flipX`.
  void Blit(const IndexedImage& source, int x, int y, bool flipX = false);
  /// The part of the picture inside the rectangle (pixels outside the picture read transparent).
  IndexedImage Crop(int x, int y, int width, int height) const;

  struct Bounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
  };
  /// The smallest rectangle holding every opaque pixel; empty for a transparent picture.
  Bounds OpaqueBounds() const;

  bool operator==(const IndexedImage&) const = default;

 private:
  static size_t Size(int width, int height) {
    return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
  }
  size_t Offset(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace grondel::art
