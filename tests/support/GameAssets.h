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

/// Loads an animation file of data/ unless its first controller is registered already: a test program may
/// make the assets in a global environment and again in a fixture, and a second load of the same names is
/// refused.
inline void LoadAnimationFileOnce(const std::string& relativePath) {
  const Json doc = ReadJsonFile(DataPath(relativePath));
  const auto controllers = doc.find("controllers");
  if (controllers != doc.end() && !controllers->empty() &&
      Assets::Find<AnimatorController>(controllers->front().at("name").get<std::string>())) {
    return;
  }
  AnimationLibrary::LoadFile(DataPath(relativePath));
}

/// Every call sets the layers; the art, sounds, shaders and controllers are made when they are missing
/// (after an Assets::Clear, or the first time).
inline void RegisterGameAssets() {
  LoadGameLayers();
  // Before the art: its materials are made of the designer's shaders.
  Shader::LoadDefinitions(DataPath("shaders.json"));
  static const art::ArtSet art = art::ArtLibrary::Generate();
  if (!Assets::Find<AnimationClip>("Grondel/Sit")) art::ArtAssets::Register(art);
  ClipLibrary::LoadAndRegister();
  LoadAnimationFileOnce("animation/Grondel.json");
  // The catalogue's bonuses and the effects play the props' controllers.
  LoadAnimationFileOnce("animation/Props.json");
  LoadAnimationFileOnce("animation/Enemies.json");
  // The main scene's eyes in the sky.
  LoadAnimationFileOnce("animation/Effects.json");
}

}  // namespace grondel::testing
