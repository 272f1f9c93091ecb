#include "content/art/WorldArt.h"

#include <algorithm>
#include <map>

#include "content/art/Painter.h"
#include "content/art/RecipeFile.h"
#include "content/art/WorldShapes.h"
#include "platform/data/Asset.h"
#include "platform/data/DataError.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace grondel::art {

void EntryColorRecipe::Describe(TypeBuilder<EntryColorRecipe>& t) {
  t.Field("entry", &EntryColorRecipe::entry).Field("color", &EntryColorRecipe::color);
}

void GroundRecipe::Describe(TypeBuilder<GroundRecipe>& t) {
  t.Field("pattern", &GroundRecipe::pattern)
      .Field("surfaceDepth", &GroundRecipe::surfaceDepth)
      .Field("fringe", &GroundRecipe::fringe)
      .Field("speckles", &GroundRecipe::speckles)
      .Field("variants", &GroundRecipe::variants);
}

void ShapeRecipe::Describe(TypeBuilder<ShapeRecipe>& t) {
  t.Field("kind", &ShapeRecipe::kind)
      .Field("width", &ShapeRecipe::width)
      .Field("height", &ShapeRecipe::height)
      .Field("seed", &ShapeRecipe::seed);
}

// The names given here also appear in the error pointers Generate builds, such as
// "/environments/0/ground/pattern", so rename both together.
void EnvironmentArtRecipe::Describe(TypeBuilder<EnvironmentArtRecipe>& t) {
  t.Field("name", &EnvironmentArtRecipe::name)
      .Field("colors", &EnvironmentArtRecipe::colors)
      .Field("surface", &EnvironmentArtRecipe::surface)
      .Field("body", &EnvironmentArtRecipe::body)
      .Field("rock", &EnvironmentArtRecipe::rock)
      .Field("foliage", &EnvironmentArtRecipe::foliage)
      .Field("wood", &EnvironmentArtRecipe::wood)
      .Field("accent", &EnvironmentArtRecipe::accent)
      .Field("far", &EnvironmentArtRecipe::far)
      .Field("snow", &EnvironmentArtRecipe::snow)
      .Field("ground", &EnvironmentArtRecipe::ground)
      .Field("tiny", &EnvironmentArtRecipe::tiny)
      .Field("landmark", &EnvironmentArtRecipe::landmark)
      .Field("objects", &EnvironmentArtRecipe::objects)
      .Field("seed", &EnvironmentArtRecipe::seed);
}

void CloudRecipe::Describe(TypeBuilder<CloudRecipe>& t) {
  t.Field("name", &CloudRecipe::name)
      .Field("kind", &CloudRecipe::kind)
      .Field("width", &CloudRecipe::width)
      .Field("height", &CloudRecipe::height)
      .Field("lift", &CloudRecipe::lift)
      .Field("seed", &CloudRecipe::seed);
}

void WorldArtFile::Describe(TypeBuilder<WorldArtFile>& t) {
  t.Field("tileWidth", &WorldArtFile::tileWidth)
      .Field("tileHeight", &WorldArtFile::tileHeight)
      .Field("legend", &WorldArtFile::legend)
      .Field("pictures", &WorldArtFile::pictures)
      .Field("clouds", &WorldArtFile::clouds)
      .Field("environments", &WorldArtFile::environments);
}

namespace {

constexpr const char* PREFIX = "World/";
constexpr int SILHOUETTE_WIDTH = 64;
constexpr int SILHOUETTE_HEIGHT = 128;

/// Context of one file's checks.
struct Where {
  // A reference, so the string must outlive the checks; the temporary path passed by the short
  // Generate lives until that call returns.
  const std::string& file;
  // Being noreturn, it lets the code after a failed check rely on the checked value without an
  // else branch.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const { throw DataError(file, pointer, reason); }
};

// The name is tested before GetRamp, so a missing ramp is reported at the recipe field that named
// it. At least three shades are required of a ramp in any role.
const Ramp& RampOf(const Palette& palette, const std::string& name, const Where& where, const std::string& pointer) {
  if (!palette.HasRamp(name)) where.Fail(pointer, "no ramp \"" + name + "\" in the master palette");
  const Ramp& ramp = palette.GetRamp(name);
  if (ramp.Count() < 3) where.Fail(pointer, "the ramp \"" + name + "\" has fewer than 3 shades");
  return ramp;
}

// Both limits are allowed: with a limit of 256, sides of 2 and 256 pass while 1 and 257 fail.
void CheckSize(int w, int h, int limit, const Where& where, const std::string& pointer) {
  if (w < 2 || h < 2 || w > limit || h > limit) {
    where.Fail(pointer, "a picture is 2 to " + std::to_string(limit) + " pixels on each side");
  }
}

/// The pictures of the file, drawn with the legend's entries.
std::map<std::string, IndexedImage> Pictures(const WorldArtFile& recipe, const Palette& master, const Where& where) {
  // If two legend rows share a key, the later one replaces the earlier.
  std::map<char, uint8_t> legend;
  for (size_t i = 0; i < recipe.legend.size(); ++i) {
    const LegendRecipe& l = recipe.legend[i];
    const std::string at = "/legend/" + std::to_string(i);
    // The size is counted in bytes, so a character that UTF-8 writes in several bytes is refused.
    // The space is kept for pixels left unpainted.
    if (l.key.size() != 1 || l.key == " ") where.Fail(at + "/key", "a legend key is one character other than a space");
    const int e = master.Find(l.entry);
    if (e < 0) where.Fail(at + "/entry", "no master palette entry \"" + l.entry + "\"");
    legend[l.key[0]] = static_cast<uint8_t>(e);
  }
  std::map<std::string, IndexedImage> out;
  for (size_t i = 0; i < recipe.pictures.size(); ++i) {
    const PictureRecipe& pic = recipe.pictures[i];
    const std::string at = "/pictures/" + std::to_string(i);
    // `out` also serves as the record of names already taken, so a duplicate fails at the second
    // picture.
    if (pic.name.empty() || out.count(pic.name)) where.Fail(at + "/name", "a picture needs a name of its own");
    // The longest row sets the width and shorter rows stay unpainted on the right: rows of 3, 5
    // and 4 characters give a picture 5 wide.
    size_t width = 0;
    for (const std::string& row : pic.rows) width = std::max(width, row.size());
    // An empty list of rows also ends up here, because the width then stays 0.
    if (width == 0 || width > 32 || pic.rows.size() > 32) where.Fail(at + "/rows", "a tiny picture is 1 to 32 pixels on each side");
    IndexedImage image(static_cast<int>(width), static_cast<int>(pic.rows.size()));
    for (size_t y = 0; y < pic.rows.size(); ++y) {
      for (size_t x = 0; x < pic.rows[y].size(); ++x) {
        const char c = pic.rows[y][x];
        if (c == ' ') continue;
        const auto it = legend.find(c);
        if (it == legend.end()) where.Fail(at + "/rows/" + std::to_string(y), std::string("the legend has no '") + c + "'");
        image.Set(static_cast<int>(x), static_cast<int>(y), it->second);
      }
    }
    out.emplace(pic.name, std::move(image));
  }
  return out;
}

IndexedImage Mirrored(const IndexedImage& image) {
  IndexedImage out(image.Width(), image.Height());
  out.Blit(image, 0, 0, true);
  return out;
}

// The image is taken by value: callers that still need theirs pass a copy, the others move.
// `palette` is an index into set.palettes; clouds pass -1, as their shades come from the master.
void Add(ArtSet& set, std::string name, IndexedImage image, Vec2 pivot, int palette) {
  SpriteArt s;
  s.name = std::move(name);
  s.image = std::move(image);
  s.pivot = pivot;
  s.kind = SpriteKind::Plain;
  s.palette = palette;
  set.sprites.push_back(std::move(s));
}

/// The foot of a standing picture: the middle of its bottom row.
Vec2 Foot(const IndexedImage& image) { return {image.Width() * 0.5f, static_cast<float>(image.Height())}; }

}  // namespace

void WorldArt::Generate(ArtSet& set) { Generate(set, LoadRecipe<WorldArtFile>(FILE), DataPath(FILE)); }

void WorldArt::Generate(ArtSet& set, const WorldArtFile& recipe, const std::string& file) {
  const Where where{file};
  if (recipe.tileWidth < 4 || recipe.tileHeight < 8 || recipe.tileWidth > 64 || recipe.tileHeight > 64) {
    where.Fail("/tileWidth", "a tile is 4 to 64 pixels wide and 8 to 64 tall");
  }
  const std::map<std::string, IndexedImage> pictures = Pictures(recipe, set.master, where);

  const int paperEntry = set.master.Find("paper");
  if (paperEntry < 0) where.Fail("", "the master palette needs the paper ramp for clouds");
  for (size_t i = 0; i < recipe.clouds.size(); ++i) {
    const CloudRecipe& c = recipe.clouds[i];
    const std::string at = "/clouds/" + std::to_string(i);
    if (c.name.empty()) where.Fail(at + "/name", "a cloud needs a name");
    if (!WorldShapes::IsCloudKind(c.kind)) where.Fail(at + "/kind", "no cloud kind \"" + c.kind + "\" (puffy, long, wisp)");
    CheckSize(c.width, c.height, 256, where, at);
    IndexedImage image = WorldShapes::Cloud(c.kind, c.width, c.height, RampOf(set.master, "paper", where, at), c.seed);
    Add(set, std::string(PREFIX) + "Clouds/" + c.name, std::move(image), {c.width * 0.5f, c.height * 0.5f + static_cast<float>(c.lift)}, -1);
  }

  for (size_t i = 0; i < recipe.environments.size(); ++i) {
    const EnvironmentArtRecipe& e = recipe.environments[i];
    const std::string at = "/environments/" + std::to_string(i);
    if (e.name.empty() || e.name == "Clouds") where.Fail(at + "/name", "an environment needs a name (not \"Clouds\")");
    // The environment's palette: the master with its own colours on the same entries.
    Palette palette = set.master;
    for (size_t k = 0; k < e.colors.size(); ++k) {
      const int entry = palette.Find(e.colors[k].entry);
      if (entry < 0) where.Fail(at + "/colors/" + std::to_string(k) + "/entry", "no master palette entry \"" + e.colors[k].entry + "\"");
      palette.Set(entry, e.colors[k].color);
    }
    const int paletteIndex = static_cast<int>(set.palettes.size());
    set.palettes.push_back(palette);

    WorldRamps r;
    r.surface = RampOf(palette, e.surface, where, at + "/surface");
    r.body = RampOf(palette, e.body, where, at + "/body");
    r.rock = RampOf(palette, e.rock, where, at + "/rock");
    r.foliage = RampOf(palette, e.foliage, where, at + "/foliage");
    r.wood = RampOf(palette, e.wood, where, at + "/wood");
    r.accent = RampOf(palette, e.accent, where, at + "/accent");
    r.far = RampOf(palette, e.far, where, at + "/far");
    r.snow = RampOf(palette, e.snow, where, at + "/snow");
    r.outline = static_cast<uint8_t>(std::max(1, palette.Find("outline")));

    const GroundRecipe& g = e.ground;
    if (g.pattern != "soil" && g.pattern != "bricks" && g.pattern != "cracks" && g.pattern != "mud") {
      where.Fail(at + "/ground/pattern", "no ground pattern \"" + g.pattern + "\" (soil, bricks, cracks, mud)");
    }
    if (g.variants < 1 || g.variants > 8) where.Fail(at + "/ground/variants", "1 to 8 ground variants");
    if (g.surfaceDepth < 1 || g.surfaceDepth + g.fringe >= recipe.tileHeight / 2 || g.fringe < 0) {
      where.Fail(at + "/ground/surfaceDepth", "the surface takes at most half the tile");
    }
    const std::string name = PREFIX + e.name + "/";
    const Vec2 tileTopLeft{0.0f, 0.0f};
    std::vector<IndexedImage> grounds;
    for (int v = 0; v < g.variants; ++v) {
      grounds.push_back(WorldShapes::GroundTile(recipe.tileWidth, recipe.tileHeight, r, g.pattern, g.surfaceDepth, g.fringe,
                                                g.speckles, v, e.seed));
      Add(set, name + "Ground" + std::to_string(v), grounds.back(), tileTopLeft, paletteIndex);
    }
    int rise = 0;
    IndexedImage end = WorldShapes::EndTile(grounds.front(), r, &rise);
    Add(set, name + "End", std::move(end), Vec2{0.0f, static_cast<float>(rise)}, paletteIndex);
    const IndexedImage edge = WorldShapes::EdgeTile(grounds.front(), r);
    Add(set, name + "TrapStart", edge, tileTopLeft, paletteIndex);
    Add(set, name + "TrapEnd", Mirrored(edge), tileTopLeft, paletteIndex);
    for (int v = 0; v < 2; ++v) Add(set, name + "Trap" + std::to_string(v), WorldShapes::PitTile(recipe.tileWidth, recipe.tileHeight, r, v), tileTopLeft, paletteIndex);

    for (size_t k = 0; k < e.tiny.size(); ++k) {
      const auto it = pictures.find(e.tiny[k]);
      if (it == pictures.end()) where.Fail(at + "/tiny/" + std::to_string(k), "no picture \"" + e.tiny[k] + "\"");
      Add(set, name + "Tiny" + std::to_string(k), it->second, Foot(it->second), paletteIndex);
    }
    auto shape = [&](const ShapeRecipe& s, const std::string& pointer) {
      if (!WorldShapes::IsObjectKind(s.kind)) where.Fail(pointer + "/kind", "no object kind \"" + s.kind + "\"");
      CheckSize(s.width, s.height, 256, where, pointer);
      return WorldShapes::Object(s.kind, s.width, s.height, r, s.seed + e.seed);
    };
    if (!e.landmark.kind.empty()) {
      const IndexedImage landmark = shape(e.landmark, at + "/landmark");
      Add(set, name + "Landmark", landmark, Foot(landmark), paletteIndex);
    }
    for (size_t k = 0; k < e.objects.size(); ++k) {
      const IndexedImage object = shape(e.objects[k], at + "/objects/" + std::to_string(k));
      Add(set, name + "Object" + std::to_string(k), object, Foot(object), paletteIndex);
    }
  }
}

void WorldArt::Register(const ArtSet& /*set*/) {
  // The silhouettes' texture: white (the layer's colour itself) under a lighter rim on the outline, a
  // little darker with depth, the bands mixed by ordered dithering. Row 0 is the bottom.
  auto texture = Texture::Create(SILHOUETTE_WIDTH, SILHOUETTE_HEIGHT);
  // Texture rows count upwards while depth counts down from the top: y = 127 is depth 0 and y = 0
  // is depth 127.
  for (int y = 0; y < SILHOUETTE_HEIGHT; ++y) {
    const int depth = SILHOUETTE_HEIGHT - 1 - y;
    for (int x = 0; x < SILHOUETTE_WIDTH; ++x) {
      // Depth 0 stays 255, depths 1 to 11 are 232, and from 20 on it is 214. Between 12 and 19 the
      // two darker values mix, with a dither level rising from 0 to 14.
      uint8_t v = 255;
      if (depth >= 1) v = 232;
      if (depth >= 20 || (depth >= 12 && Dither(x, depth, (depth - 12) * 2))) v = 214;
      texture->SetPixel32(x, y, Color32{v, v, v, 255});
    }
  }
  texture->Apply();
  Texture* silhouette = Assets::Add<Texture>("World/Silhouette", texture);

  // Gives null when the material cannot be created, so one failure does not stop the rest from
  // being registered.
  auto material = [](const std::string& name, const char* shader) {
    auto m = Material::Create(shader);
    return m ? Assets::Add<Material>(name, m) : nullptr;
  };
  material(SPRITE_MATERIAL, "Sprite/Tinted");
  material("World/Sky", "Gradient/Vertical");
  material("World/Clouds", "Sprite/Tinted");
  // The layers have a material each but share one texture, which is why the texture is made first.
  // A layer whose material is null is skipped.
  for (const char* layer : {"World/Layer1", "World/Layer2", "World/Layer3"}) {
    if (Material* m = material(layer, "Mesh/Tinted")) m->SetMainTexture(silhouette);
  }
}

}  // namespace grondel::art
