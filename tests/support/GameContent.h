#pragma once

// What a test of the real designer data registers first, as the program does at start-up: the layer
// names, the generated art with its clips, the state machines of the hero and of the foes, and the sounds.
// The catalogue names the foes' templates, and they name sprites, materials, controllers, clips and layers.

#include <string>
#include <vector>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace grondel::testing {

inline void RegisterGameContent() {
  const Json layers = ReadJsonFile(DataPath("layers.json"));
  Layers::SetNames(layers.at("layers").get<std::vector<std::string>>());
  // Made once per test program: the same recipes give the same pixels.
  static const art::ArtSet set = art::ArtLibrary::Generate();
  Assets::Clear();
  TemplateLibrary::Clear();
  Log::ResetOnceKeys();
  art::ArtAssets::Register(set);
  AnimationLibrary::LoadFile(DataPath("animation/Hero.json"));
  AnimationLibrary::LoadFile(DataPath("animation/Enemies.json"));
  ClipLibrary::LoadAndRegister();
}

}  // namespace grondel::testing
