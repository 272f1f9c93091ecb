// The demo scenes' pictures, drawn in code at start-up and registered by name for the scene files:
// a palette-indexed warrior with his palette, a slime, a coin, a cloud, a lamp, a tile atlas with two
// tiles, frames for sliced buttons and panels, and the materials that draw them (sky gradient, palette sprite, tinted sprite, hill meshes).

#include "demo/DemoArt.h"

#include <array>
#include <utility>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/data/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace grondel {
namespace {

// Palette entries of the warrior (the index texture's red byte).
enum Entry : uint8_t { NONE, OUTLINE, SKIN, HAIR, TUNIC, PANTS, BOOTS, BLADE, HILT, EYE, BELT };

constexpr std::array<std::string_view, 24> WARRIOR{
    // top row first; 16 columns
    "................",
    ".....oooooo.....",
    "....ohhhhhhoo...",
    "...ohhhhhhhhho..",
    "...ohhsssssho...",
    "...ohsesssseo...",
    "....osssssso....",
    ".....osssso...o.",
    "....otttttto.owo",
    "...ottttttttowo.",
    "..osttttttttwo..",
    "..osotttttogo...",
    "..ossottttgso...",
    "...oootttoso....",
    "....olllllo.....",
    "....otttttto....",
    "....opppppppo...",
    "....oppoopppo...",
    "....oppo.oppo...",
    "....oppo.oppo...",
    "....oppo.oppo...",
    "...obbbo.obbbo..",
    "...obbbo.obbbo..",
    "...ooooo.ooooo..",
};

uint8_t EntryOf(char c) {
  switch (c) {
    case 'o': return OUTLINE;
    case 's': return SKIN;
    case 'h': return HAIR;
    case 't': return TUNIC;
    case 'p': return PANTS;
    case 'b': return BOOTS;
    case 'w': return BLADE;
    case 'g': return HILT;
    case 'e': return EYE;
    case 'l': return BELT;
    default: return NONE;
  }
}

std::shared_ptr<Texture> WarriorIndices() {
  auto t = Texture::Create(16, 24);
  for (int row = 0; row < 24; ++row) {
    for (int x = 0; x < 16; ++x) {
      const uint8_t e = EntryOf(WARRIOR[static_cast<size_t>(row)][static_cast<size_t>(x)]);
      if (e != NONE) t->SetPixel32(x, 23 - row, {e, 0, 0, 255});
    }
  }
  t->Apply();
  return t;
}

void SetEntry(Texture& palette, int index, Color32 c) { palette.SetPixel32(index % 8, 7 - index / 8, c); }

std::shared_ptr<Texture> WarriorPalette() {
  auto p = Texture::Create(8, 8, {255, 0, 255, 255});
  SetEntry(*p, NONE, {0, 0, 0, 0});
  SetEntry(*p, OUTLINE, {34, 24, 32, 255});
  SetEntry(*p, SKIN, {236, 180, 134, 255});
  SetEntry(*p, HAIR, {196, 92, 38, 255});
  SetEntry(*p, TUNIC, {64, 112, 176, 255});
  SetEntry(*p, PANTS, {92, 70, 54, 255});
  SetEntry(*p, BOOTS, {52, 40, 36, 255});
  SetEntry(*p, BLADE, {216, 228, 236, 255});
  SetEntry(*p, HILT, {200, 160, 40, 255});
  SetEntry(*p, EYE, {20, 20, 40, 255});
  SetEntry(*p, BELT, {150, 110, 50, 255});
  p->Apply();
  return p;
}

/// A filled ellipse with a darker rim and a lighter spot: the shape of slimes, coins and clouds.
void Blob(Texture& t, float cx, float cy, float rx, float ry, Color32 fill, Color32 rim, Color32 shine) {
  for (int y = 0; y < t.Height(); ++y) {
    for (int x = 0; x < t.Width(); ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float d = dx * dx + dy * dy;
      if (d > 1.0f) continue;
      Color32 c = d > 0.62f ? rim : fill;
      const float sx = dx + 0.35f, sy = dy - 0.4f;
      if (sx * sx + sy * sy < 0.06f) c = shine;
      t.SetPixel32(x, y, c);
    }
  }
}

std::shared_ptr<Texture> Slime() {
  auto t = Texture::Create(16, 12);
  // A dome: the lower half of the ellipse is cut flat.
  Blob(*t, 8, 2, 7.5f, 9.5f, {96, 200, 80, 255}, {40, 120, 48, 255}, {200, 255, 190, 255});
  for (int x = 1; x < 15; ++x) t->SetPixel32(x, 0, {40, 120, 48, 255});
  t->FillRect(5, 5, 2, 2, {20, 30, 20, 255});
  t->FillRect(10, 5, 2, 2, {20, 30, 20, 255});
  t->Apply();
  return t;
}

std::shared_ptr<Texture> Coin() {
  auto t = Texture::Create(8, 8);
  Blob(*t, 4, 4, 4, 4, {250, 200, 40, 255}, {180, 120, 20, 255}, {255, 250, 200, 255});
  t->FillRect(4, 2, 1, 4, {200, 140, 20, 255});
  t->Apply();
  return t;
}

std::shared_ptr<Texture> Cloud() {
  auto t = Texture::Create(32, 12);
  const Color32 white{255, 255, 255, 230}, shade{214, 226, 240, 230};
  Blob(*t, 10, 5, 8, 5, white, shade, white);
  Blob(*t, 19, 6.5f, 9, 5.5f, white, shade, white);
  Blob(*t, 26, 4.5f, 5.5f, 4, white, shade, white);
  t->Apply();
  return t;
}

std::shared_ptr<Texture> Lamp() {
  auto t = Texture::Create(6, 6, {255, 230, 120, 255});
  t->FillRect(0, 0, 6, 1, {200, 140, 40, 255});
  t->FillRect(1, 1, 4, 4, {255, 250, 200, 255});
  t->Apply();
  return t;
}

/// Two 16 × 16 tiles side by side: grass over earth, and earth alone.
std::shared_ptr<Texture> Tiles() {
  auto t = Texture::Create(32, 16);
  for (int x = 0; x < 32; ++x) {
    for (int y = 0; y < 16; ++y) {
      // Earth with a few darker specks placed by a small hash, so both tiles tile seamlessly.
      const unsigned h = (static_cast<unsigned>(x % 16) * 73u + static_cast<unsigned>(y) * 151u) % 17u;
      Color32 c = h == 0 ? Color32{96, 60, 40, 255} : h == 5 ? Color32{150, 104, 70, 255} : Color32{124, 84, 56, 255};
      if (x < 16) {
        const int grassDepth = 4 + ((x * 5) % 3 == 0 ? 1 : 0);
        if (y >= 16 - grassDepth) c = y == 15 ? Color32{140, 220, 90, 255} : Color32{88, 170, 64, 255};
        if (y == 16 - grassDepth - 1) c = {60, 120, 48, 255};
      }
      t->SetPixel32(x, y, c);
    }
  }
  t->Apply();
  return t;
}

/// A 12 × 12 grey frame for sliced buttons and panels: dark outline, light upper bevel, shaded lower
/// bevel, plain middle (the image's colour tints it).
std::shared_ptr<Texture> Frame(bool panel) {
  auto t = Texture::Create(12, 12, panel ? Color32{255, 255, 255, 190} : Color32{235, 235, 235, 255});
  const Color32 outline = panel ? Color32{20, 16, 30, 230} : Color32{40, 30, 30, 255};
  const Color32 light{255, 255, 255, 255}, shade = panel ? Color32{170, 170, 190, 200} : Color32{170, 160, 150, 255};
  for (int i = 0; i < 12; ++i) {
    t->SetPixel32(i, 0, outline);
    t->SetPixel32(i, 11, outline);
    t->SetPixel32(0, i, outline);
    t->SetPixel32(11, i, outline);
  }
  for (int i = 1; i < 11; ++i) {
    t->SetPixel32(i, 10, light);
    t->SetPixel32(1, i, light);
    t->SetPixel32(i, 1, shade);
    t->SetPixel32(10, i, shade);
  }
  // Rounded corners.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{11, 0}, std::pair{0, 11}, std::pair{11, 11}}) t->SetPixel32(x, y, {});
  t->Apply();
  return t;
}

template <typename T>
void Add(const char* name, std::shared_ptr<T> asset) {
  Assets::Add<T>(name, std::move(asset));
}

}  // namespace

void RegisterDemoArt() {
  if (Assets::Find<Sprite>("DemoWarrior")) return;
  auto warrior = WarriorIndices();
  Add("DemoWarrior", Sprite::Create(*warrior, {0.5f, 0.0f}));
  auto palette = WarriorPalette();
  Add("DemoWarriorPalette", palette);
  auto warriorMaterial = Material::Create("Sprite/Palette");
  warriorMaterial->SetTexture("_PaletteTex", palette.get());
  Add("DemoWarriorMaterial", warriorMaterial);

  auto slime = Slime();
  Add("DemoSlime", Sprite::Create(*slime, {0.5f, 0.0f}));
  auto coin = Coin();
  Add("DemoCoin", Sprite::Create(*coin));
  auto cloud = Cloud();
  Add("DemoCloud", Sprite::Create(*cloud));
  auto lamp = Lamp();
  Add("DemoLamp", Sprite::Create(*lamp));
  auto tiles = Tiles();
  Add("DemoGrass", Sprite::Create(*tiles, Rect(0, 0, 16, 16), {0.5f, 1.0f}));
  Add("DemoEarth", Sprite::Create(*tiles, Rect(16, 0, 16, 16), {0.5f, 1.0f}));

  for (const bool panel : {false, true}) {
    auto frame = Frame(panel);
    auto sprite = Sprite::Create(*frame);
    sprite->SetBorder({3, 3, 3, 3});
    Add(panel ? "DemoPanelFrame" : "DemoButtonFrame", sprite);
  }

  auto sky = Material::Create("Gradient/Vertical");
  sky->SetColor("_TopColor", {0.16f, 0.22f, 0.52f, 1});
  sky->SetColor("_BottomColor", {0.98f, 0.62f, 0.42f, 1});
  Add("DemoSky", sky);
  auto enemy = Material::Create("Sprite/Tinted");
  Add("DemoEnemyMaterial", enemy);
  auto far = Material::Create("Mesh/Tinted");
  far->SetMainColor({0.47f, 0.36f, 0.62f, 1});
  Add("DemoFarHills", far);
  auto near = Material::Create("Mesh/Tinted");
  near->SetMainColor({0.26f, 0.2f, 0.4f, 1});
  Add("DemoNearHills", near);
}

namespace {

/// Draws the demo's pictures before the first scene loads.
class DemoArtModule : public AppModule {
 public:
  int Order() const override { return 50; }
  void Install(Engine& /*engine*/, const AppOptions& /*options*/) override { RegisterDemoArt(); }
};

const bool registered = [] {
  static DemoArtModule module;
  AppModule::Register(&module);
  return true;
}();

}  // namespace
}  // namespace grondel
