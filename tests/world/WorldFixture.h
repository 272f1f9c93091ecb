#pragma once

// What the world tests share: an engine, tile templates of the shapes the ground expects (with a pit
// trigger), sprites to tell tiles apart, and a small catalogue built in code. The drawing headers stay
// out of this one: the tests that include it see only what they use.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "progress/EnvironmentType.h"
#include "world/GroundController.h"
#include "world/WorldSpeed.h"

namespace grondel {
class Sprite;
}

namespace grondel::testing {

/// Tile templates registered once per test program.
void RegisterTestTileTemplates();
/// Sprites that tell tiles apart (they all show the same white texels).
std::vector<std::shared_ptr<Sprite>> MakeTestSprites(int count);

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    RegisterTestTileTemplates();
    sprites = MakeTestSprites(6);
    WorldSpeed::Reset();
  }
  ~WorldTest() override { WorldSpeed::Reset(); }

  Sprite* GroundSprite() const { return sprites[0].get(); }
  Sprite* EndSprite() const { return sprites[1].get(); }
  Sprite* TrapSprite() const { return sprites[2].get(); }
  Sprite* TrapStartSprite() const { return sprites[3].get(); }
  Sprite* TrapEndSprite() const { return sprites[4].get(); }
  Sprite* TinySprite() const { return sprites[5].get(); }

  /// An environment of that length and pits, with one sprite of each kind.
  EnvironmentType Environment(int length, std::vector<Trap> traps = {}) const {
    EnvironmentType e;
    e.length = length;
    e.cumulatedLength = length;
    e.traps = std::move(traps);
    e.groundSprites = {GroundSprite()};
    e.endSprite = EndSprite();
    e.trapSprites = {TrapSprite()};
    e.trapStartSprite = TrapStartSprite();
    e.trapEndSprite = TrapEndSprite();
    e.tinyObjectsSprites = {TinySprite()};
    return e;
  }

  /// A ground under a parent at y = -28, with the test tile templates.
  GroundController* MakeGround(Vec2 range = {-96.0f, 96.0f}, int additional = 5) {
    Entity* parent = engine.CreateEntity("Ground Tiles");
    parent->SetPosition(Vec3(0.0f, -28.0f, 0.0f));
    Entity* e = engine.CreateEntity("Ground");
    GroundController* g = e->AddComponent<GroundController>();
    g->groundRange = range;
    g->additionalGroundTiles = additional;
    g->groundTransform = parent;
    g->groundTilePrefab = &TemplateLibrary::Get("WorldTest Ground");
    g->trapTilePrefab = &TemplateLibrary::Get("WorldTest Trap");
    g->trapEdgeTilePrefab = &TemplateLibrary::Get("WorldTest TrapEdge");
    return g;
  }

  Engine engine;
  std::vector<std::shared_ptr<Sprite>> sprites;
};

}  // namespace grondel::testing
