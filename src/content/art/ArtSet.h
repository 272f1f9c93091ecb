#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/art/GrondelArtPalette.h"
#include "content/art/IndexedImage.h"
#include "content/art/Palette.h"

namespace grondel::art {

/// How a sprite's entries become colours on screen.
enum class SpriteKind {
  /// Drawn through the palette sprite shader with the owner's palette (the hero: his colours change).
  Indexed,
  /// Colours fixed at generation from the master palette (effects, bubbles).
  Plain,
  /// Drawn through the palette sprite shader with the palette of an environment's look (the foes: the
  /// same sprites dress differently in each environment).
  EnemyIndexed,
};

/// A generated sprite: its pixels trimmed to what is drawn, and the pixel point that sits at the
/// renderer's position.
struct SpriteArt {
  std::string name;
  IndexedImage image;
  /// From the picture's top-left corner, in pixels.
  Vec2 pivot;
  SpriteKind kind = SpriteKind::Plain;
  /// For a plain sprite: the palette its entries are coloured from, an index into ArtSet::palettes; -1 is
  /// the master palette. An environment's sprites keep the master's entries and take its own colours.
  int palette = -1;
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
  /// For a foe's clip: the looks it is shown in on the contact sheet.
  std::vector<std::string> looks;

  double Length() const { return fps > 0.0f ? static_cast<double>(frames.size()) / fps : 0.0; }
};

/// Everything the art recipes make: sprites, clips and the palettes they are drawn with.
struct ArtSet {
  GrondelArtPalette grondelPalette;
  Palette master;
  /// Recoloured copies of the master palette (one per environment).
  std::vector<Palette> palettes;
  /// The foes' palette in each environment's look, in the file's order; the first is the default.
  std::vector<std::pair<std::string, Palette>> enemyLooks;
  std::vector<SpriteArt> sprites;
  std::vector<ClipArt> clips;

  const SpriteArt* FindSprite(std::string_view name) const {
    for (const auto& s : sprites) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }
  /// The palette a plain sprite is coloured from.
  const Palette& PaletteOf(const SpriteArt& s) const {
    return s.palette >= 0 && s.palette < static_cast<int>(palettes.size()) ? palettes[static_cast<size_t>(s.palette)] : master;
  }
  const Palette* FindEnemyLook(std::string_view name) const {
    for (const auto& [n, p] : enemyLooks) {
      if (n == name) return &p;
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
