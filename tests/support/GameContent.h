#pragma once

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Layers.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/CollisionMatrix.h"

namespace grondel::testing {

/// The game's layer names and rules from data/layers.json, as the program sets them at start-up.
inline void LoadGameLayers() {
  const std::string path = DataPath("layers.json");
  const Json j = ReadJsonFile(path);
  std::vector<std::string> names;
  for (const auto& n : j.at("layers")) names.push_back(n.get<std::string>());
  Layers::SetNames(names);
  CollisionMatrix::Reset();
  if (j.contains("collisions")) CollisionMatrix::Load(j.at("collisions"), path);
}

/// The game's generated content, made once per test program as the program makes it at start-up: the
/// sprites and clips of the art, the props' animation controllers and the sounds. The catalogue and the
/// main scene name templates (obstacles, bonuses, enemies) that name them. The layers are set each time.
inline void RegisterGameContent() {
  LoadGameLayers();
  static const bool done = [] {
    art::ArtAssets::Register(art::ArtLibrary::Generate());
    AnimationLibrary::LoadFile(DataPath("animation/Props.json"));
    ClipLibrary::LoadAndRegister();
    return true;
  }();
  (void)done;
}

}  // namespace grondel::testing
