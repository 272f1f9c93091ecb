#include <gtest/gtest.h>

#include "art/ArtTestSupport.h"
#include "content/art/ArtAssets.h"
#include "content/art/GrondelShowcase.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "render/HeadlessFrame.h"

namespace grondel::art {
namespace {

// The showcase scene as the program runs it: each hero goes through every body state, his clips call
// the hero's operations as they pass, and each draws with a palette of his own.
TEST(GrondelShowcase, RunsEveryStateAndTheClipsCallTheHeroOperations) {
  testing::RegisterGeneratedArt();
  {
    Engine engine;
    engine.Scenes().LoadNow("GrondelShowcase");
    Entity* hero = engine.Find("Grondel");
    Entity* ember = engine.Find("GrondelEmber");
    ASSERT_TRUE(hero && ember);
    auto* show = hero->GetComponent<GrondelShowcase>();
    auto* animator = hero->GetComponent<Animator>();
    ASSERT_TRUE(show && animator);
    EXPECT_EQ(animator->CurrentStateName(), "Sit");
    std::vector<bool> seen(show->states.size(), false);
    bool effectShown = false;
    Animator* fx = hero->FindChild("WeaponFx")->GetComponent<Animator>();
    for (int frame = 0; frame < 60 * 40; ++frame) {
      engine.Frame(1.0f / 60.0f);
      if (show->Current() >= 0) seen[static_cast<size_t>(show->Current())] = true;
      effectShown = effectShown || (fx->CurrentSprite() != nullptr);
    }
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << show->states[i] << " was never shown";
    EXPECT_GE(show->Screams(), 1);
    EXPECT_EQ(show->Screams(), show->HitsFinished());
    EXPECT_GE(show->RollsFinished(), 1);
    EXPECT_GE(show->Idle2Finished(), 1);
    EXPECT_TRUE(effectShown);
    // Each hero has his own palette copy through his own material; the shared default is untouched.
    const Texture* shared = Assets::Find<Texture>(ArtAssets::GRONDEL_PALETTE);
    const Texture* mine = show->PaletteInstance();
    const Texture* theirs = ember->GetComponent<GrondelShowcase>()->PaletteInstance();
    ASSERT_TRUE(shared && mine && theirs);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(hero->GetComponent<SpriteRenderer>()->MaterialInstance().GetTexture(ShaderProperty::PaletteTex()), mine);
    EXPECT_EQ(mine->AppliedPixels(), shared->AppliedPixels());
    EXPECT_NE(theirs->AppliedPixels(), shared->AppliedPixels());
  }
  Assets::Clear();
}

// Drawn through the palette sprite shader, each pixel of the hero shows the palette colour of its entry,
// and rewriting one entry recolours exactly the pixels that hold it.
TEST(GrondelShowcase, TheHeroIsDrawnThroughHisPalette) {
  testing::RegisterGeneratedArt();
  {
    ::grondel::testing::HeadlessFrame frame(96, 64);
    Sprite* sprite = Assets::Find<Sprite>("Grondel/Idle/0");
    Material* shared = Assets::Find<Material>(ArtAssets::GRONDEL_PALETTE);
    ASSERT_TRUE(sprite && shared);
    Entity* e = frame.engine->CreateEntity("Hero");
    e->SetPosition(Vec2{0.0f, -20.0f});
    auto* sr = e->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    const Palette& palette = testing::GeneratedArt().grondelPalette.Colors();
    auto texture = ArtAssets::MakePaletteTexture(palette);
    auto material = Material::Copy(*shared);
    material->SetTexture(ShaderProperty::PaletteTex(), texture.get());
    sr->SetMaterial(material);
    frame.Draw();
    // Find the texels of one entry (the pants' base colour) in the sprite and look at them on screen.
    const int pantsBase = testing::GeneratedArt().grondelPalette.Mapping(LookPart::Pants)[2];
    const Texture& atlas = sprite->GetTexture();
    const Rect r = sprite->TextureRect();
    const Vec2 origin{-r.width * sprite->Pivot().x, -20.0f - r.height * sprite->Pivot().y};
    int probed = 0;
    std::vector<std::pair<int, int>> pants;
    for (int y = 0; y < static_cast<int>(r.height); ++y) {
      for (int x = 0; x < static_cast<int>(r.width); ++x) {
        const Color32 t = atlas.GetPixel32(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y);
        if (t.a == 0) continue;
        const Color32 expected = Color32::From(palette.At(t.r));
        EXPECT_TRUE(::grondel::testing::Near(frame.AtWorld(origin.x + x + 0.5f, origin.y + y + 0.5f), expected))
            << "texel " << x << ", " << y << " of entry " << int(t.r);
        ++probed;
        if (t.r == pantsBase) pants.emplace_back(x, y);
      }
    }
    EXPECT_GT(probed, 200);
    ASSERT_FALSE(pants.empty());
    const Color32 green{0, 255, 0, 255};
    texture->SetPixel32(Palette::EntryTexel(pantsBase).x, Palette::EntryTexel(pantsBase).yFromBottom, green);
    texture->Apply();
    frame.Draw();
    for (const auto& [x, y] : pants) EXPECT_TRUE(::grondel::testing::Near(frame.AtWorld(origin.x + x + 0.5f, origin.y + y + 0.5f), green));
  }
  Assets::Clear();
}

}  // namespace
}  // namespace grondel::art
