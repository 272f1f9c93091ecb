/*
 * Builds in code the tile templates and sprites that the world tests' fixture asks for in its
 * constructor; the templates stay registered from test to test, while the sprites are made anew.
 */
#include "world/WorldFixture.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace grondel::testing {

void RegisterTestTileTemplates() {
  // The static's initialiser runs on the first call only, so later fixtures add no template twice.
  static const bool done = [] {
    auto tile = [](const char* tag, bool trigger) {
      Json components = Json::array({Json{{"SpriteRenderer", Json::object()}}});
      // Centred at (9, -10), the box spans x 0 to 18 and y -20 to 0 from the tile's origin.
      if (trigger) components.push_back({{"BoxCollider", {{"size", {18, 20}}, {"offset", {9, -10}}, {"isTrigger", true}}}});
      return Json{{"name", std::string(tag) + " Tile"},
                  {"tag", tag},
                  {"components", components},
                  {"children", Json::array({Json{{"name", "Inner"}, {"components", Json::array({Json{{"SpriteRenderer", Json::object()}}})}}})}};
    };
    TemplateLibrary::Add("WorldTest Ground", tile("Ground", false), "WorldTestGround.json");
    TemplateLibrary::Add("WorldTest Trap", tile("Trap", true), "WorldTestTrap.json");
    TemplateLibrary::Add("WorldTest TrapEdge", tile("TrapEdge", false), "WorldTestTrapEdge.json");
    return true;
  }();
  (void)done;
}

std::vector<std::shared_ptr<Sprite>> MakeTestSprites(int count) {
  // One texture serves every call; only the sprites' addresses differ.
  static const std::shared_ptr<Texture> texture = Texture::Create(4, 4, Color32{255, 255, 255, 255});
  std::vector<std::shared_ptr<Sprite>> out;
  for (int i = 0; i < count; ++i) out.push_back(Sprite::Create(*texture));
  return out;
}

}  // namespace grondel::testing
