#pragma once

// What a test needs before it loads a scene of the game: the layer names of the designer data, the
// generated art (made once per test program, it takes a while under the sanitizers), the sound clips and
// the hero's animation controllers, as the program makes them at start-up.

#include <string>
#include <vector>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Layers.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"

namespace grondel::testing {

inline void RegisterGameAssets() {
  Layers::SetNames(ReadJsonFile(DataPath("layers.json")).at("layers").get<std::vector<std::string>>());
  static const art::ArtSet art = art::ArtLibrary::Generate();
  art::ArtAssets::Register(art);
  ClipLibrary::LoadAndRegister();
  AnimationLibrary::LoadFile(DataPath("animation/Hero.json"));
}

}  // namespace grondel::testing
