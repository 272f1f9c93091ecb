#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Asset.h"

namespace grondel {

/// One texel: red, green, blue, alpha as bytes, in this order in memory.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr bool operator==(const Color32&) const = default;
  /// Rounds and clamps each component of a float colour to 0..255.
  static Color32 From(Color c);
  Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

/// An RGBA image that can be read and written texel by texel on the CPU. Drawing uses the pixels as they
/// were at the last Apply(): writes stay invisible until then, and one Apply() uploads all of them once.
/// Texel (0, 0) is the bottom-left corner; y grows upwards, like texture coordinates and the world.
/// Textures are always owned by a shared_ptr (Create, Load, Copy), so sprites and materials can keep them.
class Texture : public Asset, public std::enable_shared_from_this<Texture> {
 public:
  static constexpr const char* ASSET_KIND = "texture";

  /// A new texture filled with one colour (transparent black by default), already applied.
  static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = {});
  /// Reads a PNG (or any format SDL_image knows); null with a logged error when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path);
  /// A copy of the current pixels, applied.
  static std::shared_ptr<Texture> Copy(const Texture& source);

  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  /// Out-of-range coordinates read transparent black and write nothing.
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  void SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32::From(color)); }
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);
  /// Fills a rectangle (clipped to the texture).
  void FillRect(int x, int y, int width, int height, Color32 color);

  /// Uploads the current pixels: from now on drawing shows them.
  void Apply();
  /// Grows with each Apply(); drawing caches compare it.
  uint32_t Version() const { return version_; }

  /// Rows of the applied image, top row first, `Width()` texels each (what the device uploads).
  const std::vector<Color32>& AppliedPixels() const { return applied_; }
  /// Rows of the current image, top row first.
  const std::vector<Color32>& Pixels() const { return pixels_; }

  /// Set by the drawing device for its own copy of the image; null until the first draw.
  void* DeviceHandle() const { return deviceHandle_; }
  uint32_t DeviceVersion() const { return deviceVersion_; }
  void SetDeviceHandle(void* handle, uint32_t version) const {
    deviceHandle_ = handle;
    deviceVersion_ = version;
  }

 protected:
  Texture(int width, int height);

 private:
  size_t IndexOf(int x, int y) const { return static_cast<size_t>(height_ - 1 - y) * width_ + x; }

  int width_;
  int height_;
  std::vector<Color32> pixels_;   // top row first
  std::vector<Color32> applied_;  // what drawing sees
  uint32_t version_ = 1;
  mutable void* deviceHandle_ = nullptr;
  mutable uint32_t deviceVersion_ = 0;
};

}  // namespace grondel
