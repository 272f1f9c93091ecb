#pragma once

// What a test needs before it loads a scene of the game: the layer names of the designer data, the
// generated art (made once per test program, it takes a while under the sanitizers), the sound clips and
// the animation controllers of the hero, the props and the foes (the catalogue names their templates), as
// the program makes them at start-up.

#include <string>
#include <vector>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Layers.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/render/Shader.h"

namespace grondel::testing {

/// The layer names and rules of the designer data, as the program sets them at start-up.
inline void LoadGameLayers() {
  const std::string path = DataPath("layers.json");
  const Json layers = ReadJsonFile(path);
  Layers::SetNames(layers.at("layers").get<std::vector<std::string>>());
  CollisionMatrix::Reset();
  if (layers.contains("collisions")) CollisionMatrix::Load(layers.at("collisions"), path);
}

/// Registers what is not registered yet, so that it may follow a test program's own registration.
inline void RegisterGameAssets() {
  LoadGameLayers();
  if (!Assets::Find<AnimationClip>("Hero/Sit")) {
    static const art::ArtSet art = art::ArtLibrary::Generate();
    art::ArtAssets::Register(art);
  }
  ClipLibrary::LoadAndRegister();
  if (!Assets::Find<AnimatorController>("Hero")) AnimationLibrary::LoadFile(DataPath("animation/Hero.json"));
  // The catalogue's bonuses and the effects play the props' controllers, its enemies their own.
  if (!Assets::Find<AnimatorController>("Bonus/Coin")) AnimationLibrary::LoadFile(DataPath("animation/Props.json"));
  Shader::LoadDefinitions(DataPath("shaders.json"));
  if (!Assets::Find<AnimatorController>("Enemy/AxeHood")) AnimationLibrary::LoadFile(DataPath("animation/Enemies.json"));
}

}  // namespace grondel::testing
