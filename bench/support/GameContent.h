#pragma once

// What a benchmark needs before it loads a scene of the game, as the program makes it at start-up: the
// layer names and collision rules of the designer data, the shaders, the generated art, the sound clips
// and the animation controllers of the game (the hero, the props, the foes, the effects; the engine's
// showcase has its own).

#include <string>
#include <vector>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Layers.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/render/Shader.h"

namespace grondel::bench {

/// Sets the layers; makes the rest when it is missing (the first time, or after an Assets::Clear). The
/// art is generated once per program.
inline void LoadGameContent() {
  const std::string path = DataPath("layers.json");
  const Json layers = ReadJsonFile(path);
  Layers::SetNames(layers.at("layers").get<std::vector<std::string>>());
  CollisionMatrix::Reset();
  if (layers.contains("collisions")) CollisionMatrix::Load(layers.at("collisions"), path);
  if (Assets::Find<AnimatorController>("Bonus/Coin")) return;
  // Before the art: its materials are made of the designer's shaders.
  Shader::LoadDefinitions(DataPath("shaders.json"));
  static const art::ArtSet art = art::ArtLibrary::Generate();
  art::ArtAssets::Register(art);
  ClipLibrary::LoadAndRegister();
  for (const char* file : {"animation/Grondel.json", "animation/Props.json", "animation/Enemies.json",
                           "animation/Effects.json"}) {
    AnimationLibrary::LoadFile(DataPath(file));
  }
}

}  // namespace grondel::bench
