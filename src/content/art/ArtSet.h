#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/art/HeroPalette.h"
#include "content/art/IndexedImage.h"
#include "content/art/Palette.h"

namespace grondel::art {

/// How a sprite's entries become colours on screen.
enum class SpriteKind {
  /// Drawn through the palette sprite shader with the owner's palette (the hero: his colours change).
  Indexed,
  /// Colours fixed at generation from the master palette (effects, bubbles).
  Plain,
};

/// A generated sprite: its pixels trimmed to what is drawn, and the pixel point that sits at the
/// renderer's position.
struct SpriteArt {
  std::string name;
  IndexedImage image;
  /// From the picture's top-left corner, in pixels.
  Vec2 pivot;
  SpriteKind kind = SpriteKind::Plain;
  /// Texels of a frame along the left, bottom, right and top edges that sliced images keep unstretched.
  std::array<float, 4> border{};
};

/// A generated animation: sprite names per shown frame (an empty name shows nothing) and its events.
struct ClipArt {
  std::string name;
  float fps = 12.0f;
  bool loop = false;
  std::vector<std::string> frames;
  /// Seconds from the clip's start and the operation called then.
  std::vector<std::pair<double, std::string>> events;
  /// For an effect overlay: the body clip it is played with.
  std::string overlayOf;

  double Length() const { return fps > 0.0f ? static_cast<double>(frames.size()) / fps : 0.0; }
};

/// Everything the art recipes make: sprites, clips and the palettes they are drawn with.
struct ArtSet {
  HeroPalette heroPalette;
  Palette master;
  std::vector<SpriteArt> sprites;
  std::vector<ClipArt> clips;

  const SpriteArt* FindSprite(std::string_view name) const {
    for (const auto& s : sprites) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }
  const ClipArt* FindClip(std::string_view name) const {
    for (const auto& c : clips) {
      if (c.name == name) return &c;
    }
    return nullptr;
  }
};

}  // namespace grondel::art
