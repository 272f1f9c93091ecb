#include "content/art/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/art/PixelFont.h"
#include "platform/data/FieldCodec.h"

namespace grondel::art {

void SheetLookRecipe::Describe(TypeBuilder<SheetLookRecipe>& t) {
  t.Field("name", &SheetLookRecipe::name)
      .Field("skin", &SheetLookRecipe::skin)
      .Field("hair", &SheetLookRecipe::hair)
      .Field("pants", &SheetLookRecipe::pants)
      .Field("weapon", &SheetLookRecipe::weapon)
      .Field("jewelry", &SheetLookRecipe::jewelry);
}

void SheetRecipe::Describe(TypeBuilder<SheetRecipe>& t) {
  t.Field("looks", &SheetRecipe::looks).Field("bloodKills", &SheetRecipe::bloodKills, 0, 1000000).Field("scale", &SheetRecipe::scale, 1, 16);
}

namespace {

constexpr uint8_t BACKGROUND[4] = {170, 182, 194, 255};
constexpr uint8_t BAND[4] = {156, 169, 183, 255};
constexpr uint8_t GROUND[4] = {120, 128, 140, 255};
constexpr uint8_t TEXT[4] = {26, 18, 33, 255};
constexpr int MARGIN = 6;
constexpr int LABEL_WIDTH = 64;
constexpr int GAP = 3;

// The drawing surface. Its methods all paint through Put, which clips at the edges, so callers may
// pass positions partly or wholly outside.
class Canvas {
 public:
  // The pixels start as zeros; filling them with the opaque background gives Put something to
  // blend over.
  Canvas(int width, int height) : image_{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)} {
    FillRect(0, 0, width, height, BACKGROUND);
  }

  void Put(int x, int y, const uint8_t* rgba) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || rgba[3] == 0) return;
    uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * image_.width + x) * 4];
    const unsigned a = rgba[3];
    // Blends by alpha in whole numbers: 200 at alpha 128 over 100 gives (200 * 128 + 100 * 127) /
    // 255 = 150. Alpha 255 replaces the old value exactly.
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((rgba[k] * a + p[k] * (255 - a)) / 255);
    p[3] = 255;
  }
  void FillRect(int x, int y, int w, int h, const uint8_t* rgba) {
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) Put(px, py, rgba);
    }
  }
  /// Draws a sprite with its pivot at (x, y).
  void Sprite(const SpriteArt& s, const Palette& palette, int x, int y) {
    // lround takes halves away from zero, so a pivot of 2.5 puts the left edge 3 pixels before x.
    // Cell::Include allows for rounding either way.
    const int left = x - static_cast<int>(std::lround(s.pivot.x));
    const int top = y - static_cast<int>(std::lround(s.pivot.y));
    for (int sy = 0; sy < s.image.Height(); ++sy) {
      for (int sx = 0; sx < s.image.Width(); ++sx) {
        const uint8_t index = s.image.At(sx, sy);
        if (index == IndexedImage::TRANSPARENT) continue;
        const auto bytes = Palette::ToBytes(palette.At(index));
        Put(left + sx, top + sy, bytes.data());
      }
    }
  }
  // The font draws into an indexed image, so the text goes to a scratch image first. Entry 1 only
  // marks glyph pixels there; the colour comes from TEXT.
  void Text(int x, int y, const std::string& text) {
    IndexedImage glyphs(PixelFont::Width(text), PixelFont::GLYPH_HEIGHT);
    PixelFont::Draw(glyphs, 0, 0, text, 1);
    for (int gy = 0; gy < glyphs.Height(); ++gy) {
      for (int gx = 0; gx < glyphs.Width(); ++gx) {
        if (glyphs.IsOpaque(gx, gy)) Put(x + gx, y + gy, TEXT);
      }
    }
  }
  // Repeats each pixel scale x scale times without smoothing. At scale 3, output column 7 reads
  // source column 7 / 3 = 2.
  RgbaImage Scaled(int scale) const {
    if (scale <= 1) return image_;
    RgbaImage out{image_.width * scale, image_.height * scale,
                  std::vector<uint8_t>(static_cast<size_t>(image_.width) * image_.height * scale * scale * 4)};
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        const uint8_t* from = &image_.pixels[(static_cast<size_t>(y / scale) * image_.width + x / scale) * 4];
        std::copy(from, from + 4, &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4]);
      }
    }
    return out;
  }

 private:
  RgbaImage image_;
};

/// The distinct frames of a clip in playing order (held frames once).
std::vector<std::string> DistinctFrames(const ClipArt& clip) {
  std::vector<std::string> out;
  for (size_t i = 0; i < clip.frames.size(); ++i) {
    // Only neighbours are compared, so A A B A becomes A B A: a frame that returns later is shown
    // again. The search for the overlay tick in Compose must skip by the same rule.
    if (i > 0 && clip.frames[i] == clip.frames[i - 1]) continue;
    out.push_back(clip.frames[i]);
  }
  return out;
}

/// A box around the pivot that holds every frame of the clips.
struct Cell {
  int left = 0, right = 0, up = 0, down = 0;
  int Width() const { return left + right; }
  int Height() const { return up + down; }
  // Grows the box to hold this sprite too. Rounding the near side up and the far side down leaves
  // room whichever way Sprite rounds: a pivot of 2.5 in a sprite 18 wide gives left 3 and right
  // 16. The sides start at 0, so the pivot itself is always inside.
  void Include(const SpriteArt& s) {
    left = std::max(left, static_cast<int>(std::ceil(s.pivot.x)));
    right = std::max(right, s.image.Width() - static_cast<int>(std::floor(s.pivot.x)));
    up = std::max(up, static_cast<int>(std::ceil(s.pivot.y)));
    down = std::max(down, s.image.Height() - static_cast<int>(std::floor(s.pivot.y)));
  }
};

// One strip of frames. Either clip or sprites is filled, and Frames picks the source by whether
// clip is set. The pointers own nothing.
struct Row {
  std::string label;
  const Palette* palette = nullptr;
  const ClipArt* clip = nullptr;
  std::vector<const ClipArt*> overlays;
  /// Sprites of no clip, shown side by side instead of a clip's frames.
  std::vector<std::string> sprites;

  std::vector<std::string> Frames() const { return clip ? DistinctFrames(*clip) : sprites; }
};

// A titled set of rows sharing one cell size, so the same frame stands in the same column in each
// row. frames is the number of columns and decides the width needed.
struct Block {
  std::string title;
  std::vector<Row> rows;
  Cell cell;
  size_t frames = 0;
};

// Builds the title line, for example "  12 FPS  6 FRAMES  0.50S" after the name. The frame count
// includes held frames, unlike the columns below it. The name is joined outside the buffer, so
// only the formatted parts are cut at 95 characters.
std::string Caption(const ClipArt& clip) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "  %g FPS  %zu FRAMES  %.2fS%s", static_cast<double>(clip.fps), clip.frames.size(),
                clip.Length(), clip.loop ? "  LOOP" : "");
  std::string s = clip.name + buffer;
  for (const auto& [time, op] : clip.events) {
    std::snprintf(buffer, sizeof buffer, "  %s AT %.2fS", op.c_str(), time);
    s += buffer;
  }
  return s;
}

}  // namespace

RgbaImage ContactSheet::Compose(const ArtSet& set, const SheetRecipe& recipe) {
  // The palettes of the rows: the default look, each look of the recipe, and the default look bloodied.
  std::vector<std::pair<std::string, Palette>> looks;
  looks.emplace_back("DEFAULT", set.grondelPalette.Colors());
  for (const SheetLookRecipe& look : recipe.looks) {
    GrondelArtPalette p = set.grondelPalette;
    p.SetColors(LookPart::Skin, look.skin);
    p.SetColors(LookPart::Hair, look.hair);
    p.SetColors(LookPart::Pants, look.pants);
    p.SetColors(LookPart::Weapon, look.weapon);
    p.SetColors(LookPart::Jewelry, look.jewelry);
    looks.emplace_back(look.name, p.Colors());
  }
  looks.emplace_back(std::to_string(recipe.bloodKills) + " KILLS", set.grondelPalette.Bloodied(recipe.bloodKills));

  std::vector<Block> blocks;
  for (const ClipArt& clip : set.clips) {
    if (!clip.overlayOf.empty()) continue;
    const SpriteArt* first = nullptr;
    for (const std::string& f : clip.frames) {
      if (!f.empty()) first = set.FindSprite(f);
      if (first) break;
    }
    Block b;
    b.title = Caption(clip);
    const bool indexed = first && first->kind == SpriteKind::Indexed;
    if (indexed) {
      for (const auto& [name, palette] : looks) b.rows.push_back({name, &palette, &clip, {}});
      for (const ClipArt& fx : set.clips) {
        if (fx.overlayOf == clip.name) b.rows.push_back({fx.name.substr(0, fx.name.find('/')), &looks[0].second, &clip, {&fx}});
      }
    } else if (first && first->kind == SpriteKind::EnemyIndexed) {
      // A foe in each look it wears in the run.
      for (const std::string& look : clip.looks) {
        if (const Palette* p = set.FindEnemyLook(look)) b.rows.push_back({look, p, &clip, {}});
      }
      if (b.rows.empty() && !set.enemyLooks.empty()) b.rows.push_back({set.enemyLooks.front().first, &set.enemyLooks.front().second, &clip, {}});
    } else {
      b.rows.push_back({"", &set.master, &clip, {}});
    }
    b.frames = DistinctFrames(clip).size();
    for (const Row& r : b.rows) {
      for (const ClipArt* c : {r.clip}) {
        for (const std::string& f : c ? c->frames : r.sprites) {
          if (const SpriteArt* s = set.FindSprite(f)) b.cell.Include(*s);
        }
      }
      for (const ClipArt* c : r.overlays) {
        for (const std::string& f : c->frames) {
          if (const SpriteArt* s = set.FindSprite(f)) b.cell.Include(*s);
        }
      }
    }
    blocks.push_back(std::move(b));
  }
  // Sprites that no clip shows (the bubbles), grouped by the name before their last '/'.
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (const SpriteArt& s : set.sprites) {
    bool used = false;
    for (const ClipArt& clip : set.clips) {
      used = used || std::find(clip.frames.begin(), clip.frames.end(), s.name) != clip.frames.end();
    }
    if (used) continue;
    const std::string group = s.name.substr(0, s.name.rfind('/'));
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
    if (it == groups.end()) it = groups.insert(groups.end(), {group, {}});
    it->second.push_back(s.name);
  }
  for (const auto& [group, names] : groups) {
    Block b;
    b.title = group;
    Row row;
    const SpriteArt* first = set.FindSprite(names.front());
    row.palette = first->kind == SpriteKind::EnemyIndexed && !set.enemyLooks.empty() ? &set.enemyLooks.front().second : &set.master;
    row.sprites = names;
    for (const std::string& n : names) b.cell.Include(*set.FindSprite(n));
    b.frames = names.size();
    b.rows.push_back(std::move(row));
    blocks.push_back(std::move(b));
  }

  // Palette swatches on top, then one block per clip.
  constexpr int SWATCH = 4;
  int width = MARGIN * 2 + static_cast<int>(looks.size()) * (Palette::COLUMNS * SWATCH + 10);
  int height = MARGIN + 8 + Palette::ROWS * SWATCH + MARGIN;
  for (const Block& b : blocks) {
    width = std::max(width, MARGIN * 2 + LABEL_WIDTH + static_cast<int>(b.frames) * (b.cell.Width() + GAP));
    width = std::max(width, MARGIN * 2 + PixelFont::Width(b.title));
    height += 8 + static_cast<int>(b.rows.size()) * (b.cell.Height() + GAP) + MARGIN;
  }
  Canvas canvas(width, height);

  int y = MARGIN;
  for (size_t i = 0; i < looks.size(); ++i) {
    const int x0 = MARGIN + static_cast<int>(i) * (Palette::COLUMNS * SWATCH + 10);
    canvas.Text(x0, y, looks[i].first);
    for (int e = 1; e < Palette::SIZE; ++e) {
      const Palette::Texel t = Palette::EntryTexel(e);
      const auto bytes = Palette::ToBytes(looks[i].second.At(e));
      canvas.FillRect(x0 + t.x * SWATCH, y + 7 + t.YFromTop() * SWATCH, SWATCH, SWATCH, bytes.data());
    }
  }
  y += 8 + Palette::ROWS * SWATCH + MARGIN;

  for (const Block& b : blocks) {
    canvas.Text(MARGIN, y, b.title);
    y += 8;
    for (const Row& r : b.rows) {
      canvas.FillRect(MARGIN, y, width - 2 * MARGIN, b.cell.Height() + GAP - 1, BAND);
      canvas.Text(MARGIN + 2, y + b.cell.Height() / 2 - 2, r.label);
      const std::vector<std::string> frames = r.Frames();
      int x = MARGIN + LABEL_WIDTH;
      for (size_t f = 0; f < frames.size(); ++f) {
        const int px = x + b.cell.left, py = y + b.cell.up;
        canvas.FillRect(x, py, b.cell.Width(), 1, GROUND);
        if (const SpriteArt* s = set.FindSprite(frames[f])) {
          canvas.Sprite(*s, s->kind == SpriteKind::Indexed ? *r.palette : set.PaletteOf(*s), px, py);
        }
        for (const ClipArt* fx : r.overlays) {
          // The overlay's frame shown at the same time as this body frame.
          size_t tick = 0;
          for (size_t k = 0, seen = 0; k < r.clip->frames.size(); ++k) {
            if (k > 0 && r.clip->frames[k] == r.clip->frames[k - 1]) continue;
            if (seen++ == f) {
              tick = k;
              break;
            }
          }
          if (tick < fx->frames.size()) {
            if (const SpriteArt* s = set.FindSprite(fx->frames[tick])) canvas.Sprite(*s, set.master, px, py);
          }
        }
        x += b.cell.Width() + GAP;
      }
      y += b.cell.Height() + GAP;
    }
    y += MARGIN;
  }
  return canvas.Scaled(std::max(1, recipe.scale));
}

}  // namespace grondel::art
