#pragma once

#include <string>

#include "content/art/ArtSet.h"
#include "platform/data/JsonFile.h"
#include "platform/render/Texture.h"

#include <memory>

namespace grondel::art {

/// Turns generated art into the engine's named assets, which scenes, templates and animation files refer
/// to by name:
///   sprites    every SpriteArt under its own name ("Grondel/Run/3", "GrondelFx1/Attack2/1", "Bubble/Trap/0"),
///              cut from atlas textures: palette-indexed sprites hold their entry in the red byte and are
///              drawn with the material "Grondel/Palette"; the others hold their colours.
///   texture    "Grondel/Palette": the hero's default 8 x 8 palette (never changed; a hero copies it).
///   material   "Grondel/Palette": the palette sprite shader reading "_PaletteTex" = "Grondel/Palette".
///   texture, material  "Enemy/<look>" for each look of the foes ("Enemy/Meadow"): their palette, and the
///              palette sprite shader reading it; the foes' sprites ("Enemy/Spearman/Idle/0") hold entries
///              of that palette.
///   material   "FuryEye/Sprite": the eyes in the sky, a sprite under the sky's tint
///              (the shader "Grondel/Sky Eye Sprite" of data/shaders.json).
///   clips      every ClipArt under its own name ("Grondel/Run", "GrondelFx2/Attack3").
class ArtAssets {
 public:
  static constexpr const char* GRONDEL_PALETTE = "Grondel/Palette";
  static constexpr int ATLAS_PAGE_SIZE = 1024;
  static constexpr const char* ENEMY_LOOK_PREFIX = "Enemy/";
  static constexpr const char* FURY_EYE_MATERIAL = "FuryEye/Sprite";
  static constexpr const char* FURY_EYE_SHADER = "Grondel/Sky Eye Sprite";
  /// The palette shader of the hero, his foes and their debris: it takes only a share of the world's grade.
  static constexpr const char* FIGURE_SHADER = "Grondel/Figure Palette";

  /// Registers everything; DataError when a clip cannot be made (an event no component declares).
  static void Register(const ArtSet& set);
  /// Registers only the plain sprites, on atlas pages of their own ("<atlasName>/<n>"): what the first
  /// picture needs before the rest is made.
  static void RegisterPlainSprites(const ArtSet& set, const std::string& atlasName);
  /// An 8 x 8 palette texture: entry i at column i mod 8, row 7 - i div 8 from the bottom.
  static std::shared_ptr<Texture> MakePaletteTexture(const Palette& palette);
  /// The clips in the animation file format, for AnimationLibrary.
  static Json ClipsDocument(const ArtSet& set);
};

}  // namespace grondel::art
