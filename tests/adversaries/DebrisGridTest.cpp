// How a destroyed sprite is cut into pieces, and the pool the pieces come from. This file sees the drawing
// side of the pieces only (their sprites); DebrisFlightTest follows their bodies.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "adversaries/DebrisController.h"
#include "adversaries/Destructor.h"
#include "platform/core/Engine.h"
#include "platform/data/DataRoot.h"
#include "platform/render/Shader.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "progress/ProgressFixture.h"

namespace grondel {
namespace {

// Cuts sprites with a real destructor and pool but runs no frames, so pieces are seen exactly as
// Destruct leaves them. `parts` receives the pieces of a destruction, while `holder` keeps those
// waiting in the pool.
class DebrisGridTest : public ::testing::Test {
 public:
  DebrisGridTest() {
    Layers::SetNames({"Default", "TransparentFX", "IgnoreRaycast", "Water", "UI", "Player", "Enemy", "Ground", "Debris",
                      "Cleaner"});
    Random::Seed(5);
    // The pool's parent has to exist under this name before SetupDebrisPool runs, since the new
    // pieces are put under it.
    holder = engine.CreateEntity(Destructor::POOL_PARENT_NAME);
    parts = engine.CreateEntity("Obstacles Parts");
    parts->SetPosition(Vec3(0, 0, 3));
    Shader::LoadDefinitions(DataPath("shaders.json"));
    Destructor::SetupDebrisPool();
    destructor.parent = parts;
    // No push: these tests look at where pieces are placed, not at their flight.
    destructor.useDestructionForce = false;
    texture = Texture::Create(128, 128);
  }

  /// An entity at `position` showing the texture rectangle `rect` with a centred pivot.
  Entity* Target(Rect rect, Vec2 position) {
    // The fixture owns the sprite because the renderer is handed a bare pointer. Another call to
    // Target replaces it, so an earlier target must not be used after that. The scale of 1 makes
    // one texture pixel one world unit.
    sprite = Sprite::Create(*texture, rect, {0.5f, 0.5f}, 1.0f);
    Entity* e = engine.CreateEntity("Crate");
    e->SetPosition(position);
    e->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
    return e;
  }
  /// The active pieces under the parts entity.
  std::vector<Entity*> Pieces() const {
    // Returns a copy in child order. Pieces handed back to the pool are inactive and drop out,
    // whatever their parent.
    std::vector<Entity*> out;
    for (Entity* c : parts->Children()) {
      if (c->IsActiveSelf()) out.push_back(c);
    }
    return out;
  }

  Engine engine;
  Entity* holder = nullptr;
  Entity* parts = nullptr;
  Destructor destructor;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Sprite> sprite;
};

TEST_F(DebrisGridTest, GridFollowsTheNominalPieceSizeRoundedHalfToEven) {
  // Each side is divided by the nominal 8 and rounded, then shared out evenly: 50 / 8 = 6.25 gives
  // 6 columns of 8.33, and 30 / 8 = 3.75 gives 4 rows of 7.5. A zero on one side empties the whole
  // grid: 4 x 40 would have 5 rows, but 4 / 8 = 0.5 rounds to 0 columns, so both counts are 0.
  struct Case {
    Vec2 rect;
    int columns, rows;
    Vec2 piece;
  } cases[] = {
      {{64, 48}, 8, 6, {8.0f, 8.0f}},
      {{50, 30}, 6, 4, {50.0f / 6.0f, 7.5f}},
      {{12, 20}, 2, 2, {6.0f, 10.0f}},     // 1.5 rounds to 2, 2.5 rounds to 2
      {{28, 8}, 4, 1, {7.0f, 8.0f}},       // 3.5 rounds to 4
      {{4, 40}, 0, 0, {0.0f, 0.0f}},       // half a piece wide: no pieces at all
      {{40, 4}, 0, 0, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const Destructor::Grid g = destructor.CalcGrid(c.rect);
    EXPECT_EQ(g.columns, c.columns) << c.rect.x << " x " << c.rect.y;
    EXPECT_EQ(g.rows, c.rows) << c.rect.x << " x " << c.rect.y;
    EXPECT_NEAR(g.pieceSize.x, c.piece.x, 1e-4f);
    EXPECT_NEAR(g.pieceSize.y, c.piece.y, 1e-4f);
  }
}

TEST_F(DebrisGridTest, PiecesTileTheTextureRectangleExactlyAndSitWhereTheSpriteWasDrawn) {
  // A 50 x 30 sprite cut from (10, 20) of the atlas, drawn centred at (100, 40): its picture spans
  // x 75..125, y 25..55.
  Entity* crate = Target(Rect(10, 20, 50, 30), {100, 40});
  crate->GetComponent<SpriteRenderer>()->sortingOrder = 7;
  destructor.Destruct(*crate, {60, 40}, false, 1.0f);

  const std::vector<Entity*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 24u) << "6 columns x 4 rows";
  float area = 0.0f;
  for (size_t k = 0; k < pieces.size(); ++k) {
    Entity* piece = pieces[k];
    const auto* r = piece->GetComponent<SpriteRenderer>();
    ASSERT_NE(r->sprite, nullptr);
    const Rect t = r->sprite->TextureRect();
    EXPECT_EQ(&r->sprite->GetTexture(), texture.get());
    // With the pivot in the lower left corner, a piece's position is the corner of its picture,
    // which the position checks below rely on.
    EXPECT_EQ(r->sprite->Pivot(), Vec2(0, 0));
    EXPECT_EQ(r->sortingOrder, 7) << "pieces are drawn where the crate was";
    EXPECT_GE(t.x, 10.0f - 1e-3f);
    EXPECT_GE(t.y, 20.0f - 1e-3f);
    EXPECT_LE(t.x + t.width, 60.0f + 1e-3f);
    EXPECT_LE(t.y + t.height, 50.0f + 1e-3f);
    // Summed to be compared with the full 50 x 30 = 1500; together with the bounds above and the
    // grid positions below, this rules out gaps and overlaps.
    area += t.width * t.height;
    // Row by row from the bottom, left to right: piece k is column k % 6 of row k / 6.
    const int column = static_cast<int>(k % 6), row = static_cast<int>(k / 6);
    // For k = 7, column 1 of row 1, the rectangle starts at (10 + 8.33, 20 + 7.5) = (18.33, 27.5),
    // and the piece lies at (83.33, 32.5) in the world.
    EXPECT_NEAR(t.x, 10.0f + static_cast<float>(column) * 50.0f / 6.0f, 1e-3f);
    EXPECT_NEAR(t.y, 20.0f + static_cast<float>(row) * 7.5f, 1e-3f);
    // The piece's picture is where that part of the crate was drawn.
    EXPECT_NEAR(piece->Position().x, 75.0f + (t.x - 10.0f), 1e-3f);
    EXPECT_NEAR(piece->Position().y, 25.0f + (t.y - 20.0f), 1e-3f);
    EXPECT_NEAR(piece->Position().z, 3.0f, 1e-6f) << "the depth of the parts entity";
    EXPECT_EQ(piece->Layer(), Layers::IndexOf("Debris"));
    EXPECT_TRUE(piece->CompareTag("Debris"));
  }
  EXPECT_NEAR(area, 50.0f * 30.0f, 1e-2f) << "no gap and no overlap";
}

TEST_F(DebrisGridTest, ASpriteOfHalfAPieceGivesNoPiecesAndNothingWithoutASpriteBreaks) {
  Entity* sliver = Target(Rect(0, 0, 4, 40), {0, 0});
  destructor.Destruct(*sliver, {0, 0}, false, 1.0f);
  EXPECT_TRUE(Pieces().empty());
  // A full pool shows that no piece was taken and then dropped when the grid came out empty.
  EXPECT_EQ(Destructor::PooledCount(), Destructor::INITIAL_POOL_SIZE);

  // Two separate cases: first no renderer at all, then a renderer that has no sprite.
  Entity* bare = engine.CreateEntity("Bare");
  destructor.Destruct(*bare, {0, 0}, false, 1.0f);
  bare->AddComponent<SpriteRenderer>();
  destructor.Destruct(*bare, {0, 0}, false, 1.0f);
  EXPECT_TRUE(Pieces().empty());
}

TEST_F(DebrisGridTest, PoolIsLastInFirstOutAndGrowsWithFreshPiecesWhenEmpty) {
  EXPECT_EQ(Destructor::PooledCount(), 128);
  ASSERT_EQ(holder->Children().size(), 128u) << "the pool's pieces wait under \"Enemies Parts\"";
  for (Entity* piece : holder->Children()) {
    EXPECT_FALSE(piece->IsActiveSelf());
    EXPECT_EQ(piece->GetComponent<SpriteRenderer>()->sprite, nullptr);
  }

  std::vector<Entity*> taken;
  // One more than the pool holds, so the last call has to make a piece; its number carries on from
  // the 128 made at set-up.
  for (int i = 0; i < 129; ++i) taken.push_back(Destructor::GetDebrisFromPool());
  EXPECT_EQ(taken[0]->Name(), "Debris 127") << "the last made is the first out";
  EXPECT_EQ(taken[127]->Name(), "Debris 0");
  EXPECT_EQ(taken[128]->Name(), "Debris 128") << "made fresh once the pool is empty";
  // A fresh piece comes out inactive like a pooled one, so callers can place it first and activate
  // it afterwards in both cases.
  EXPECT_FALSE(taken[128]->IsActiveSelf());
  EXPECT_EQ(Destructor::PooledCount(), 0);

  Destructor::ReturnDebrisToPool(*taken[5]);
  Destructor::ReturnDebrisToPool(*taken[128]);
  // The second return of the same piece must be ignored; otherwise two later requests would get
  // one entity.
  Destructor::ReturnDebrisToPool(*taken[128]);
  EXPECT_EQ(Destructor::PooledCount(), 2) << "a piece handed back twice is pooled once";
  EXPECT_EQ(Destructor::GetDebrisFromPool(), taken[128]);
  EXPECT_EQ(Destructor::GetDebrisFromPool(), taken[5]);
  // The two returned pieces are out again, so this request finds the pool empty and makes the next
  // number.
  EXPECT_EQ(Destructor::GetDebrisFromPool()->Name(), "Debris 129");
}

TEST_F(DebrisGridTest, ASecondDestructionOfTheSameSpriteReusesItsPieceSprites) {
  Entity* first = Target(Rect(0, 0, 16, 16), {0, 0});
  destructor.Destruct(*first, {0, 0}, false, 1.0f);
  std::vector<const Sprite*> before;
  for (Entity* p : Pieces()) before.push_back(p->GetComponent<SpriteRenderer>()->sprite);
  // Pieces() is a snapshot, so handing pieces back does not disturb the loop. The sprite pointers
  // were noted beforehand, while the pieces were still in use.
  for (Entity* p : Pieces()) Destructor::ReturnDebrisToPool(*p);

  Entity* second = engine.CreateEntity("Crate 2");
  // Shows the very same Sprite object as the first crate, which is what lets the piece sprites be
  // shared.
  second->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
  destructor.Destruct(*second, {0, 0}, false, 1.0f);
  std::vector<const Sprite*> after;
  for (Entity* p : Pieces()) after.push_back(p->GetComponent<SpriteRenderer>()->sprite);
  // Sorted because only the set of sprites matters, not which pooled piece carries which. Equal
  // pointers mean that nothing was cut anew: 16 x 16 gives 2 x 2 = 4 sprites both times.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before.size(), 4u);
  EXPECT_EQ(before, after);
}

TEST_F(DebrisGridTest, EveryObstacleSpriteIsCutFromItsCentre) {
  // The destructor places pieces around the sprite's pivot and the spawner sits obstacles by their centre.
  testing::RegisterGameAssets();
  int obstacles = 0;
  for (const char* name : {"ObstacleCrate", "ObstacleHayBale", "ObstacleStump", "ObstacleMossyRock", "ObstacleBarrel",
                           "ObstacleBoulder", "ObstacleBogStump", "ObstacleBones", "ObstacleColumn", "ObstacleUrn",
                           "ObstacleEmberRock", "ObstacleCharredCrate", "ObstacleCrystal"}) {
    // Uses the game's own templates, which is why the assets are registered before the loop.
    Entity* e = Clone(TemplateLibrary::Get(name));
    const auto* r = e->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr) << name;
    ASSERT_NE(r->sprite, nullptr) << name;
    // An off-centre pivot would shift both the debris and the obstacle's seat on the ground, so
    // new obstacle art has to keep (0.5, 0.5) and should be added to this list.
    EXPECT_EQ(r->sprite->Pivot(), Vec2(0.5f, 0.5f)) << name;
    const Destructor::Grid g = destructor.CalcGrid(r->sprite->TextureRect().Size());
    EXPECT_GE(g.columns * g.rows, 4) << name << " breaks into several pieces";
    engine.Destroy(e);
    ++obstacles;
  }
  EXPECT_EQ(obstacles, 13);
}

}  // namespace
}  // namespace grondel
