/*
 * Builds an art set by loading two palettes, letting four generators add to it in turn, and
 * appending a one-pixel sprite.
 */
#include "content/art/ArtLibrary.h"

#include "content/art/BubbleArt.h"
#include "content/art/HeroArt.h"
#include "content/art/InterfaceArt.h"
#include "content/art/MenuArt.h"

namespace grondel::art {

ArtSet ArtLibrary::Generate() {
  ArtSet set;
  set.master = Palette::Load(MASTER_PALETTE_FILE);
  set.heroPalette = HeroPalette::Load(HERO_PALETTE_FILE);
  HeroArt::Generate(set);
  BubbleArt::Generate(set);
  InterfaceArt::Generate(set);
  MenuArt::Generate(set);
  // A white texel that scenes stretch into plain boxes (ground strips, backdrops).
  SpriteArt pixel;
  pixel.name = PIXEL_SPRITE;
  pixel.image = IndexedImage(1, 1);
  // A search result of 0 or less falls back to entry 1, so the texel is never given entry 0.
  const int white = set.master.Find("white");
  pixel.image.Set(0, 0, static_cast<uint8_t>(white > 0 ? white : 1));
  pixel.pivot = {0.5f, 0.5f};
  set.sprites.push_back(std::move(pixel));
  return set;
}

}  // namespace grondel::art
