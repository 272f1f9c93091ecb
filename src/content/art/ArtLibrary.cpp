#include "content/art/ArtLibrary.h"

#include "content/art/HeroArt.h"

namespace grondel::art {

ArtSet ArtLibrary::Generate() {
  ArtSet set;
  set.master = Palette::Load(MASTER_PALETTE_FILE);
  set.heroPalette = HeroPalette::Load(HERO_PALETTE_FILE);
  HeroArt::Generate(set);
  return set;
}

}  // namespace grondel::art
