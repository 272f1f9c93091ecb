#include "content/art/ArtLibrary.h"

#include "content/art/BubbleArt.h"
#include "content/art/EnemyArt.h"
#include "content/art/GrondelArt.h"
#include "content/art/InterfaceArt.h"
#include "content/art/WorldArt.h"
#include "content/art/PropArt.h"
#include "content/art/MenuArt.h"

namespace grondel::art {

ArtSet ArtLibrary::Generate() {
  ArtSet set;
  for (int step = 0; step < GENERATION_STEPS; ++step) GenerateStep(set, step);
  return set;
}

void ArtLibrary::GenerateStep(ArtSet& set, int step) {
  switch (step) {
    case 0:
      set.master = Palette::Load(MASTER_PALETTE_FILE);
      set.grondelPalette = GrondelArtPalette::Load(GRONDEL_PALETTE_FILE);
      GrondelArt::Generate(set);
      return;
    case 1: EnemyArt::Generate(set); return;
    case 2: BubbleArt::Generate(set); return;
    case 3: InterfaceArt::Generate(set); return;
    case 4: WorldArt::Generate(set); return;
    case 5: PropArt::Generate(set); return;
    case 6: {
      MenuArt::Generate(set);
      // A white texel that scenes stretch into plain boxes (ground strips, backdrops).
      SpriteArt pixel;
      pixel.name = PIXEL_SPRITE;
      pixel.image = IndexedImage(1, 1);
      const int white = set.master.Find("white");
      pixel.image.Set(0, 0, static_cast<uint8_t>(white > 0 ? white : 1));
      pixel.pivot = {0.5f, 0.5f};
      set.sprites.push_back(std::move(pixel));
      return;
    }
    default: return;
  }
}

}  // namespace grondel::art
