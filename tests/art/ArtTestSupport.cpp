#include "art/ArtTestSupport.h"

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Log.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"

namespace grondel::art::testing {

const ArtSet& GeneratedArt() {
  static const ArtSet set = ArtLibrary::Generate();
  return set;
}

void RegisterGeneratedArt() {
  Assets::Clear();
  Log::ResetOnceKeys();
  ArtAssets::Register(GeneratedArt());
  AnimationLibrary::LoadFile(DataPath("animation/Grondel.json"));
}

}  // namespace grondel::art::testing
