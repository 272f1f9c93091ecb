#include "content/art/ArtAssets.h"

#include <memory>

#include "content/art/AtlasPacker.h"
#include "content/art/GrondelArt.h"
#include "content/art/WorldArt.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace grondel::art {
namespace {

}  // namespace

std::shared_ptr<Texture> ArtAssets::MakePaletteTexture(const Palette& palette) {
  auto texture = Texture::Create(Palette::COLUMNS, Palette::ROWS);
  for (int i = 0; i < Palette::SIZE; ++i) {
    const Palette::Texel t = Palette::EntryTexel(i);
    texture->SetPixel32(t.x, t.yFromBottom, Color32::From(palette.At(i)));
  }
  texture->Apply();
  return texture;
}

namespace {

/// Packs the sprites of one kind into atlas pages and registers a sprite for each.
void RegisterSprites(const ArtSet& set, SpriteKind kind, const std::string& atlasName) {
  // Both lists grow in the same loop, so places[i] belongs to sprites[i]; a filter on one must
  // apply to the other. The pointers reach into the set, which must not change during the call.
  std::vector<const SpriteArt*> sprites;
  std::vector<std::pair<int, int>> sizes;
  for (const SpriteArt& s : set.sprites) {
    if (s.kind != kind) continue;
    sprites.push_back(&s);
    sizes.emplace_back(s.image.Width(), s.image.Height());
  }
  if (sprites.empty()) return;
  AtlasPacker packer(ArtAssets::ATLAS_PAGE_SIZE);
  const std::vector<AtlasPacker::Placement> places = packer.Pack(sizes);
  std::vector<std::shared_ptr<Texture>> pages;
  for (size_t p = 0; p < packer.PageSizes().size(); ++p) {
    const auto [w, h] = packer.PageSizes()[p];
    pages.push_back(Texture::Create(w, h));
    Assets::Add<Texture>(atlasName + "/" + std::to_string(p), pages.back());
  }
  for (size_t i = 0; i < sprites.size(); ++i) {
    const SpriteArt& s = *sprites[i];
    Texture& page = *pages[static_cast<size_t>(places[i].page)];
    const int w = s.image.Width(), h = s.image.Height();
    // Placements count rows from the top; textures and sprite rectangles from the bottom.
    const int bottom = page.Height() - places[i].y - h;
    // On a page 256 high, a sprite 32 high placed at y 10 has its bottom at 256 - 10 - 32 = 214;
    // its top row goes to 245 and its last to 214.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t index = s.image.At(x, y);
        if (index == IndexedImage::TRANSPARENT) continue;
        // The indexed kinds store the palette entry itself in red, so their colours are chosen
        // when they are drawn; plain sprites get their final colours here.
        const Color32 texel = kind == SpriteKind::Plain ? Color32::From(set.PaletteOf(s).At(index)) : Color32{index, 0, 0, 255};
        page.SetPixel32(places[i].x + x, bottom + (h - 1 - y), texel);
      }
    }
    const Rect rect(static_cast<float>(places[i].x), static_cast<float>(bottom), static_cast<float>(w), static_cast<float>(h));
    // The art counts the pivot in pixels from the top left, the sprite in shares from the bottom
    // left: at 16 x 32, (8, 32) becomes (0.5, 0). The fixed values avoid a division by 0 for an
    // empty image.
    const Vec2 pivot{w > 0 ? s.pivot.x / static_cast<float>(w) : 0.5f, h > 0 ? 1.0f - s.pivot.y / static_cast<float>(h) : 0.0f};
    Sprite* sprite = Assets::Add<Sprite>(s.name, Sprite::Create(page, rect, pivot));
    if (sprite && (s.border[0] > 0 || s.border[1] > 0 || s.border[2] > 0 || s.border[3] > 0)) {
      sprite->SetBorder({s.border[0], s.border[1], s.border[2], s.border[3]});
    }
  }
  for (auto& page : pages) page->Apply();
}

}  // namespace

Json ArtAssets::ClipsDocument(const ArtSet& set) {
  Json clips = Json::array();
  for (const ClipArt& c : set.clips) {
    Json frames = Json::array();
    // Equal neighbours share one entry: A, A, B gives A with a hold of 2, then B alone. An empty
    // name becomes null. Since n starts at 1, i moves on at each turn.
    for (size_t i = 0; i < c.frames.size();) {
      size_t n = 1;
      while (i + n < c.frames.size() && c.frames[i + n] == c.frames[i]) ++n;
      const Json sprite = c.frames[i].empty() ? Json(nullptr) : Json(c.frames[i]);
      frames.push_back(n == 1 ? sprite : Json{{"sprite", sprite}, {"hold", n}});
      i += n;
    }
    Json events = Json::array();
    for (const auto& [time, operation] : c.events) events.push_back({{"time", time}, {"operation", operation}});
    Json clip = {{"name", c.name}, {"frameRate", c.fps}, {"loop", c.loop}, {"frames", std::move(frames)}};
    if (!events.empty()) clip["events"] = std::move(events);
    clips.push_back(std::move(clip));
  }
  return Json{{"clips", std::move(clips)}};
}

// The atlas name prefixes the page textures, so any name but Art/Atlas keeps these pages apart
// from the ones Register makes. The sprites keep their own names either way.
void ArtAssets::RegisterPlainSprites(const ArtSet& set, const std::string& atlasName) {
  RegisterSprites(set, SpriteKind::Plain, atlasName);
}

namespace {

/// The palette shader of the figures (designer data, data/shaders.json), or the built-in one.
const char* FigureShader() {
  return Shader::Find(ArtAssets::FIGURE_SHADER) ? ArtAssets::FIGURE_SHADER : "Sprite/Palette";
}

}  // namespace

void ArtAssets::Register(const ArtSet& set) {
  RegisterSprites(set, SpriteKind::Indexed, "Grondel/Atlas");
  RegisterSprites(set, SpriteKind::Plain, "Art/Atlas");
  RegisterSprites(set, SpriteKind::EnemyIndexed, "Enemy/Atlas");
  // One palette and one material per look of the foes: the same sprites, dressed for each environment.
  for (const auto& [look, colours] : set.enemyLooks) {
    const std::string name = std::string(ENEMY_LOOK_PREFIX) + look;
    Texture* texture = Assets::Add<Texture>(name, MakePaletteTexture(colours));
    if (auto m = Material::Create(FigureShader())) {
      m->SetTexture(ShaderProperty::PaletteTex(), texture);
      Assets::Add<Material>(name, m);
    }
  }
  Texture* palette = Assets::Add<Texture>(GRONDEL_PALETTE, MakePaletteTexture(set.grondelPalette.Colors()));
  auto material = Material::Create(FigureShader());
  if (material) {
    material->SetTexture(ShaderProperty::PaletteTex(), palette);
    Assets::Add<Material>(GRONDEL_PALETTE, material);
  }
  AnimationLibrary::Load(ClipsDocument(set), DataPath(GrondelArt::CLIPS_FILE));
  WorldArt::Register(set);
  // The eyes belong to the sky: they take its tint (red in the fury), not the darker one of the world. The shader is
  // designer data, read before the art is published; without it the material is missing and a scene that
  // names it is refused when it loads.
  if (const Shader* shader = Shader::Find(FURY_EYE_SHADER)) Assets::Add<Material>(FURY_EYE_MATERIAL, Material::Create(shader));
}

}  // namespace grondel::art
