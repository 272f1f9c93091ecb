/*
 * Turns the bubbles recipe into finished sprites. The balloon is painted once, each picture is
 * built from its rows of characters through the legend, and each picture a bubble names is then
 * laid over a copy of the balloon and added to the set. Colours are looked up by name in the set's
 * master palette, so that palette must be loaded before Generate runs. A broken recipe throws
 * DataError with a path into the recipe.
 */
#include "content/art/BubbleArt.h"

#include <algorithm>
#include <map>

#include "content/art/Painter.h"
#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {

void LegendRecipe::Describe(TypeBuilder<LegendRecipe>& t) { t.Field("key", &LegendRecipe::key).Field("entry", &LegendRecipe::entry); }

void PictureRecipe::Describe(TypeBuilder<PictureRecipe>& t) {
  t.Field("name", &PictureRecipe::name).Field("rows", &PictureRecipe::rows);
}

void BubbleRecipe::Describe(TypeBuilder<BubbleRecipe>& t) {
  t.Field("name", &BubbleRecipe::name).Field("pictures", &BubbleRecipe::pictures);
}

void BubblesFile::Describe(TypeBuilder<BubblesFile>& t) {
  t.Field("width", &BubblesFile::width, 1, 1024)
      .Field("height", &BubblesFile::height, 1, 1024)
      .Field("fill", &BubblesFile::fill)
      .Field("shade", &BubblesFile::shade)
      .Field("outline", &BubblesFile::outline)
      .Field("legend", &BubblesFile::legend)
      .Field("pictures", &BubblesFile::pictures)
      .Field("bubbles", &BubblesFile::bubbles);
}

namespace {

// Find answers a missing name with a negative number, which has to be caught before the cast: -1
// would turn into entry 255.
uint8_t Entry(const Palette& palette, const std::string& name, const std::string& file, const std::string& where) {
  const int e = palette.Find(name);
  if (e < 0) throw DataError(file, where, "no master palette entry \"" + name + "\"");
  return static_cast<uint8_t>(e);
}

}  // namespace

void BubbleArt::Generate(ArtSet& set) { Generate(set, LoadRecipe<BubblesFile>(FILE), DataPath(FILE)); }

// Sprites are appended as they are made, so a throw in a later bubble leaves the earlier ones in
// the set.
void BubbleArt::Generate(ArtSet& set, const BubblesFile& recipe, const std::string& file) {
  const Palette& master = set.master;
  // The field ranges go from 1 to 1024, so this check is what holds the balloon to its real
  // limits. The rectangles below take up to 3 off a side and need the rest to stay positive.
  if (recipe.width < 6 || recipe.height < 6 || recipe.width > 64 || recipe.height > 64) {
    throw DataError(file, "/width", "a balloon is 6 to 64 pixels on each side");
  }
  const uint8_t fill = Entry(master, recipe.fill, file, "/fill");
  const uint8_t shade = Entry(master, recipe.shade, file, "/shade");
  const uint8_t outline = Entry(master, recipe.outline, file, "/outline");
  std::map<char, uint8_t> legend;
  for (size_t i = 0; i < recipe.legend.size(); ++i) {
    const LegendRecipe& l = recipe.legend[i];
    const std::string where = "/legend/" + std::to_string(i);
    if (l.key.size() != 1 || l.key == " ") throw DataError(file, where + "/key", "a legend key is one character other than a space");
    // When a key is listed twice, the later entry wins.
    legend[l.key[0]] = Entry(master, l.entry, file, where + "/entry");
  }

  // The balloon: a rounded box with a shaded lower rim, and a tail down-left to the speaker.
  const int w = recipe.width, h = recipe.height;
  constexpr int TAIL = 4;
  // One spare pixel on each side takes the outline, and TAIL more rows hold the tail: the default
  // 16 x 12 gives an image of 18 x 18.
  IndexedImage balloon(w + 2, h + 2 + TAIL);
  {
    Painter p(balloon);
    // The two overlapping rectangles both miss the four corner pixels, which rounds the box.
    p.FillRect(1, 2, w, h - 2, fill);
    p.FillRect(2, 1, w - 2, h, fill);
    p.FillRect(2, h, w - 2, 1, shade);
    p.FillRect(w, 3, 1, h - 3, shade);
    const Vec2 tail[3] = {{3.0f, static_cast<float>(h)}, {8.0f, static_cast<float>(h)}, {2.0f, static_cast<float>(h + TAIL)}};
    p.FillPolygon(tail, fill);
    // Comes last so that the line follows the joined shape of box and tail.
    p.Outline(outline);
  }

  std::map<std::string, IndexedImage> pictures;
  for (size_t i = 0; i < recipe.pictures.size(); ++i) {
    const PictureRecipe& pic = recipe.pictures[i];
    const std::string where = "/pictures/" + std::to_string(i);
    if (pic.name.empty()) throw DataError(file, where + "/name", "a picture needs a name");
    if (pictures.count(pic.name)) throw DataError(file, where + "/name", "the picture \"" + pic.name + "\" is defined twice");
    int width = 0;
    // The longest row sets the width; shorter rows leave their right end unpainted. Sizes count
    // bytes, so a picture character must be a single byte.
    for (const std::string& row : pic.rows) width = std::max(width, static_cast<int>(row.size()));
    if (width > w || static_cast<int>(pic.rows.size()) > h) {
      throw DataError(file, where + "/rows", "the picture does not fit in the balloon's " + std::to_string(w) + " x " + std::to_string(h));
    }
    IndexedImage image(width, static_cast<int>(pic.rows.size()));
    for (size_t y = 0; y < pic.rows.size(); ++y) {
      for (size_t x = 0; x < pic.rows[y].size(); ++x) {
        const char c = pic.rows[y][x];
        if (c == ' ') continue;
        const auto it = legend.find(c);
        if (it == legend.end()) {
          throw DataError(file, where + "/rows/" + std::to_string(y), std::string("the legend has no '") + c + "'");
        }
        image.Set(static_cast<int>(x), static_cast<int>(y), it->second);
      }
    }
    pictures.emplace(pic.name, std::move(image));
  }

  for (size_t b = 0; b < recipe.bubbles.size(); ++b) {
    const BubbleRecipe& bubble = recipe.bubbles[b];
    const std::string where = "/bubbles/" + std::to_string(b);
    if (bubble.name.empty() || bubble.pictures.empty()) throw DataError(file, where, "a bubble needs a name and pictures");
    for (size_t k = 0; k < bubble.pictures.size(); ++k) {
      const auto it = pictures.find(bubble.pictures[k]);
      if (it == pictures.end()) throw DataError(file, where + "/pictures/" + std::to_string(k), "no picture \"" + bubble.pictures[k] + "\"");
      SpriteArt s;
      // The number restarts at 0 for each bubble. The contact sheet groups these sprites by the
      // part before the last '/'.
      s.name = "Bubble/" + bubble.name + "/" + std::to_string(k);
      s.kind = SpriteKind::Plain;
      s.image = balloon;
      const IndexedImage& pic = it->second;
      // Centres the picture inside the outline, an odd spare pixel going to the left or top. A
      // picture 5 wide in a balloon 16 wide starts at 1 + 12 / 2 = 7, with 6 pixels free on its
      // left and 5 on its right.
      s.image.Blit(pic, 1 + (w - pic.Width() + 1) / 2, 1 + (h - pic.Height() + 1) / 2);
      // The tail's tip sits on the speaker.
      s.pivot = {2.5f, static_cast<float>(h + TAIL + 1)};
      set.sprites.push_back(std::move(s));
    }
  }
}

}  // namespace grondel::art
