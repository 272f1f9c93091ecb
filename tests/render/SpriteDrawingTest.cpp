/*
 * Draws sprites into a headless frame and compares the colours read back at world positions with
 * the expected ones. A test makes a texture, wraps it or a part of it in a sprite, hands that to
 * AddSprite, adjusts the returned renderer and then calls Draw before it reads a pixel with
 * AtWorld. The tests own textures and sprites through smart pointers while renderers are given
 * plain ones, so the owners have to stay in scope for as long as frames are drawn. Sprite bounds
 * and atlas packing are checked from their numbers and texels as well.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "render/HeadlessFrame.h"

namespace grondel {
namespace {

using testing::HeadlessFrame;
using testing::Near;
using testing::RED;
using testing::GREEN;
using testing::BLUE;
using testing::WHITE;
using testing::BLACK;

/// A 4 × 2 texture: left half red, right half green; so a flip shows as swapped colours.
std::shared_ptr<Texture> TwoColourTexture() {
  // The whole texture starts red and the rectangle overwrites columns 2 and 3 with green. Apply
  // has to follow, because texel writes reach the drawn picture only through it.
  auto t = Texture::Create(4, 2, RED);
  t->FillRect(2, 0, 2, 2, GREEN);
  t->Apply();
  return t;
}

// Returns the renderer so that a caller can set flipX, color or sortingOrder before the first
// Draw. The sprite is passed as a plain pointer and stays the caller's to keep alive.
SpriteRenderer* AddSprite(HeadlessFrame& f, Sprite* sprite, Vec3 position, Vec3 scale = {1, 1, 1}) {
  Entity* e = f.engine->CreateEntity("Sprite");
  e->SetLocalPosition(position);
  e->SetLocalScale(scale);
  auto* r = e->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  return r;
}

TEST(SpriteDrawing, SpriteLandsOnItsWorldRectangleAroundThePivot) {
  HeadlessFrame f;
  auto texture = TwoColourTexture();
  auto sprite = Sprite::Create(*texture, {0.0f, 0.0f}, 1.0f);  // pivot bottom-left
  AddSprite(f, sprite.get(), {5, 3, 0}, {2, 2, 1});            // covers x 5..13, y 3..7
  f.Draw();
  // The colours meet at x = 5 + 2 texels × scale 2 = 9, so 8.5 must still be red and 9.5 already
  // green.
  EXPECT_TRUE(Near(f.AtWorld(5.5f, 3.5f), RED));
  EXPECT_TRUE(Near(f.AtWorld(8.5f, 6.5f), RED));
  EXPECT_TRUE(Near(f.AtWorld(9.5f, 3.5f), GREEN));
  EXPECT_TRUE(Near(f.AtWorld(12.5f, 6.5f), GREEN));
  // The four black probes lie half a unit beyond the right, left, top and bottom edges in turn,
  // which catches a wrong pivot or size on any side.
  EXPECT_TRUE(Near(f.AtWorld(13.5f, 3.5f), BLACK));
  EXPECT_TRUE(Near(f.AtWorld(4.5f, 3.5f), BLACK));
  EXPECT_TRUE(Near(f.AtWorld(6.5f, 7.5f), BLACK));
  EXPECT_TRUE(Near(f.AtWorld(6.5f, 2.5f), BLACK));
}

// A negative x scale and flipX each mirror the picture once, so using both gives the plain picture
// again.
TEST(SpriteDrawing, NegativeScaleAndFlipMirrorAroundThePivot) {
  struct Case {
    const char* what;
    Vec3 scale;
    bool flipX;
    Color32 left, right;
  } cases[] = {
      {"plain", {1, 1, 1}, false, RED, GREEN},
      {"negative x scale", {-1, 1, 1}, false, GREEN, RED},
      {"flipX", {1, 1, 1}, true, GREEN, RED},
      {"both cancel", {-1, 1, 1}, true, RED, GREEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new frame for each case keeps the sprites of earlier cases out of the picture.
    HeadlessFrame f;
    auto texture = TwoColourTexture();
    auto sprite = Sprite::Create(*texture);  // centred pivot: stays on x -2..2 whichever way it faces
    AddSprite(f, sprite.get(), {0, 0, 0}, c.scale)->flipX = c.flipX;
    f.Draw();
    EXPECT_TRUE(Near(f.AtWorld(-1.5f, 0.5f), c.left));
    EXPECT_TRUE(Near(f.AtWorld(1.5f, -0.5f), c.right));
    // Mirroring about a centred pivot maps x -2..2 onto itself, so nothing may appear at 2.5 in
    // any case.
    EXPECT_TRUE(Near(f.AtWorld(2.5f, 0.5f), BLACK));
  }
}

TEST(SpriteDrawing, ColourTintsAndBrightTintsExceedOne) {
  // A texel of 100 leaves headroom: a tint of 2 gives 200, still below 255, so a tint clamped to 1
  // would be noticed.
  auto grey = Texture::Create(2, 2, {100, 100, 100, 255});
  auto sprite = Sprite::Create(*grey);
  struct Case {
    Color tint;
    Color32 expected;
  } cases[] = {
      {{1, 1, 1, 1}, {100, 100, 100, 255}},
      {{1, 0, 0.5f, 1}, {100, 0, 50, 255}},
      {{1.5f, 1, 2, 1}, {150, 100, 200, 255}},  // the enemy tint of 1.5 reads brighter than the texel
      {{1, 1, 1, 0.5f}, {50, 50, 50, 255}},     // half transparent over black
  };
  for (const Case& c : cases) {
    HeadlessFrame f;
    AddSprite(f, sprite.get(), {0, 0, 0})->color = c.tint;
    f.Draw();
    // Half alpha over the black background gives 100 × 0.5 + 0 × 0.5 = 50 in each colour channel,
    // while the frame's own alpha stays 255.
    EXPECT_TRUE(Near(f.AtWorld(0.5f, 0.5f), c.expected)) << c.tint.r << " " << c.tint.g << " " << c.tint.b;
  }
}

// The sorting order is compared first, then depth, then creation. Red is created first in each
// case, so wherever red ends on top the creation order cannot be the cause.
TEST(SpriteDrawing, SortingOrderThenFartherFirstThenCreation) {
  auto red = Texture::Create(1, 1, RED), green = Texture::Create(1, 1, GREEN), blue = Texture::Create(1, 1, BLUE);
  auto r = Sprite::Create(*red), g = Sprite::Create(*green), b = Sprite::Create(*blue);
  struct Case {
    const char* what;
    int orderRed, orderGreen;
    float zRed, zGreen;
    Color32 top;
  } cases[] = {
      {"higher sorting order on top", 1, 0, 0, 0, RED},
      {"sorting order beats depth", 0, 1, -5, 5, GREEN},
      {"nearer (smaller z) on top", 0, 0, 5, -5, GREEN},
      {"nearer red on top", 0, 0, -1, 1, RED},
      {"equal keys: later created on top", 0, 0, 0, 0, GREEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessFrame f;
    // Both sprites cover x and y from -2 to 2, so the probe at (0.5, 0.5) lies in both and shows
    // whichever was drawn last.
    AddSprite(f, r.get(), {0, 0, c.zRed}, {4, 4, 1})->sortingOrder = c.orderRed;
    AddSprite(f, g.get(), {0, 0, c.zGreen}, {4, 4, 1})->sortingOrder = c.orderGreen;
    f.Draw();
    EXPECT_TRUE(Near(f.AtWorld(0.5f, 0.5f), c.top));
  }
}

// Two separate switches are tested, the renderer's own and its entity's. The first frame proves
// that the sprite is visible before either is used.
TEST(SpriteDrawing, DisabledOrInactiveRenderersAreNotDrawn) {
  HeadlessFrame f;
  auto white = Texture::Create(1, 1, WHITE);
  auto sprite = Sprite::Create(*white);
  SpriteRenderer* r = AddSprite(f, sprite.get(), {0, 0, 0}, {4, 4, 1});
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(0.5f, 0.5f), WHITE));
  r->SetEnabled(false);
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(0.5f, 0.5f), BLACK));
  // The renderer is enabled again so that only the inactive entity can explain the black in the
  // next frame.
  r->SetEnabled(true);
  r->GetEntity().SetActive(false);
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(0.5f, 0.5f), BLACK));
}

TEST(SpriteDrawing, TexelWritesShowOnlyAfterApply) {
  HeadlessFrame f;
  auto texture = Texture::Create(2, 2, RED);
  auto sprite = Sprite::Create(*texture);
  AddSprite(f, sprite.get(), {0, 0, 0}, {4, 4, 1});
  // Drawn once before the write, so that the texture has already been in use when its texel
  // changes.
  f.Draw();
  texture->SetPixel32(1, 1, BLUE);
  // The write can be read back from the texture at once; only the drawing waits for Apply.
  EXPECT_EQ(texture->GetPixel32(1, 1), BLUE);
  f.Draw();
  // Each texel covers 4 × 4 units of a sprite spanning -4..4, so (2.5, 2.5) falls into texel (1,
  // 1), which covers 0..4 on both axes.
  EXPECT_TRUE(Near(f.AtWorld(2.5f, 2.5f), RED));
  texture->Apply();
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(2.5f, 2.5f), BLUE));  // texel (1, 1) is the top-right one
  EXPECT_TRUE(Near(f.AtWorld(-2.5f, -2.5f), RED));
}

TEST(SpriteDrawing, SpriteFromARectangleOfAnAtlasAtRunTime) {
  HeadlessFrame f;
  // 8 × 8 atlas; the 3 × 2 rectangle at (4, 1) is blue, everything else red.
  auto atlas = Texture::Create(8, 8, RED);
  atlas->FillRect(4, 1, 3, 2, BLUE);
  atlas->Apply();
  auto piece = Sprite::Create(*atlas, Rect(4, 1, 3, 2), {0, 0}, 1.0f);
  EXPECT_EQ(piece->Size(), Vec2(3, 2));
  // At scale 2 the 3 × 2 piece covers x 0..6 and y 0..4 from its bottom-left pivot.
  AddSprite(f, piece.get(), {0, 0, 0}, {2, 2, 1});
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(0.5f, 0.5f), BLUE));
  EXPECT_TRUE(Near(f.AtWorld(5.5f, 3.5f), BLUE));
  // Black rather than red here shows that the atlas around the rectangle is not drawn along with
  // it.
  EXPECT_TRUE(Near(f.AtWorld(6.5f, 0.5f), BLACK));
}

TEST(SpriteDrawing, BoundsFollowPivotScaleAndPixelsPerUnit) {
  HeadlessFrame f;
  auto texture = Texture::Create(20, 10);
  auto sprite = Sprite::Create(*texture, {0.5f, 0.0f}, 2.0f);  // 10 × 5 units, pivot bottom-centre
  SpriteRenderer* r = AddSprite(f, sprite.get(), {3, 4, 2}, {-2, 1, 1});
  // The width is 20 texels / 2 per unit × 2 = 20 and must come out positive although the scale is
  // negative. The height is 5 units, reaching from the pivot at y 4 up to 9, hence the centre at
  // 6.5.
  const Bounds b = r->GetBounds();
  EXPECT_FLOAT_EQ(b.center.x, 3.0f);
  EXPECT_FLOAT_EQ(b.center.y, 6.5f);
  EXPECT_FLOAT_EQ(b.Size().x, 20.0f);
  EXPECT_FLOAT_EQ(b.Size().y, 5.0f);
}

}  // namespace
}  // namespace grondel

#include "platform/render/SpriteAtlas.h"

namespace grondel {
namespace {

// Packs two whole pictures and a part of a third, compares them texel by texel with their sources,
// then draws one from the shared texture.
TEST(SpriteAtlases, PackedPicturesKeepTheirTexelsAndDrawFromOneTexture) {
  auto red = Texture::Create(5, 3, {255, 0, 0, 255});
  auto sheet = Texture::Create(8, 8, {0, 0, 255, 255});
  sheet->FillRect(2, 2, 4, 6, {0, 255, 0, 255});  // the green part is the picture wanted
  auto tall = Texture::Create(2, 9, {255, 255, 255, 255});
  // A single black texel in the last column of the last row reveals a copy that is mirrored or cut
  // short.
  tall->SetPixel32(1, 8, {0, 0, 0, 255});
  const AtlasImage images[] = {{"red", red.get(), {}, {0.5f, 0.5f}, 1.0f},
                               {"green", sheet.get(), Rect(2, 2, 4, 6), {0, 0}, 2.0f},
                               {"tall", tall.get(), {}, {0.5f, 0}, 1.0f}};
  // Tall is 9 texels high, which 16 can hold and the later attempt with 8 cannot.
  auto atlas = SpriteAtlas::Pack(images, 16);
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->Sprites().size(), 3u);
  for (const AtlasImage& im : images) {
    SCOPED_TRACE(im.name);
    Sprite* s = atlas->Find(im.name);
    ASSERT_TRUE(s);
    // Addresses are compared, since the sprites must share the atlas's own texture and not an
    // equal copy.
    EXPECT_EQ(&s->GetTexture(), &atlas->GetTexture());
    EXPECT_EQ(s->Pivot(), im.pivot);
    EXPECT_EQ(s->PixelsPerUnit(), im.pixelsPerUnit);
    // An image with an empty rectangle stands for its whole source, so the expected size is then
    // taken from the texture.
    const Rect src = im.rect.width > 0 ? im.rect : Rect(0, 0, float(im.source->Width()), float(im.source->Height()));
    const Rect r = s->TextureRect();
    ASSERT_EQ(r.Size(), src.Size());
    for (int y = 0; y < int(r.height); ++y) {
      for (int x = 0; x < int(r.width); ++x) {
        // The packer chooses where a picture lands, so both sides are read relative to their own
        // rectangles: the first green texel is (2, 2) in the sheet and (r.x, r.y) in the atlas.
        // ASSERT stops at the first mismatch instead of reporting one per texel.
        ASSERT_EQ(atlas->GetTexture().GetPixel32(int(r.x) + x, int(r.y) + y), im.source->GetPixel32(int(src.x) + x, int(src.y) + y));
      }
    }
    // A transparent texel keeps each picture apart from its neighbours.
    EXPECT_EQ(atlas->GetTexture().GetPixel32(int(r.x) - 1, int(r.y)).a, 0);
    // The column at r.x + r.width is the first one past the picture. Only the bottom row is
    // sampled on either side.
    EXPECT_EQ(atlas->GetTexture().GetPixel32(int(r.x + r.width), int(r.y)).a, 0);
  }
  EXPECT_EQ(atlas->Find("none"), nullptr);

  HeadlessFrame f;
  // Red is 5 × 3 with a centred pivot, so at scale 2 it covers x -5..5 and the probe at 5.5 would
  // show a neighbour leaking in.
  AddSprite(f, atlas->Find("red"), {0, 0, 0}, {2, 2, 1});
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(0.5f, 0.5f), RED));
  EXPECT_TRUE(Near(f.AtWorld(5.5f, 0.5f), BLACK));

  // Too many pictures for the size, or a picture without a texture: no atlas, nothing made.
  EXPECT_EQ(SpriteAtlas::Pack(images, 8), nullptr);
  const AtlasImage broken[] = {{"nothing", nullptr, {}, {}, 1.0f}};
  EXPECT_EQ(SpriteAtlas::Pack(broken), nullptr);
}

}  // namespace
}  // namespace grondel
