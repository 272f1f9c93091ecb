/*
 * Turns a menu recipe into indexed sprites in the colours of the set's master palette, so that
 * palette must be filled before Generate runs. Generate first resolves the legend to entry
 * numbers, then gives each sprite its own canvas and applies rows, drawing steps and outline in
 * that order. The drawing steps go through MenuPainter, which picks a Painter call by the step's
 * `op` and reports bad data as a DataError with the file and the JSON pointer. Finished sprites
 * wait in a local list and join the set only once every one has succeeded, so an error adds none
 * of them.
 */
#include "content/art/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/art/Painter.h"
#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {

// One record serves all drawing steps, and Paint reads only the fields its `op` needs. The strings
// here match the pointers Paint puts in its errors, such as /entry or /points, so rename both
// together.
void PaintOpRecipe::Describe(TypeBuilder<PaintOpRecipe>& t) {
  t.Field("op", &PaintOpRecipe::op)
      .Field("x", &PaintOpRecipe::x)
      .Field("y", &PaintOpRecipe::y)
      .Field("w", &PaintOpRecipe::w)
      .Field("h", &PaintOpRecipe::h)
      .Field("x1", &PaintOpRecipe::x1)
      .Field("y1", &PaintOpRecipe::y1)
      .Field("cx", &PaintOpRecipe::cx)
      .Field("cy", &PaintOpRecipe::cy)
      .Field("rx", &PaintOpRecipe::rx)
      .Field("ry", &PaintOpRecipe::ry)
      .Field("points", &PaintOpRecipe::points)
      .Field("entry", &PaintOpRecipe::entry)
      .Field("entry2", &PaintOpRecipe::entry2)
      .Field("entries", &PaintOpRecipe::entries)
      .Field("level", &PaintOpRecipe::level)
      .Field("blend", &PaintOpRecipe::blend)
      .Field("name", &PaintOpRecipe::name)
      .Field("flipX", &PaintOpRecipe::flipX);
}

void MenuSpriteRecipe::Describe(TypeBuilder<MenuSpriteRecipe>& t) {
  t.Field("name", &MenuSpriteRecipe::name)
      .Field("width", &MenuSpriteRecipe::width)
      .Field("height", &MenuSpriteRecipe::height)
      .Field("rows", &MenuSpriteRecipe::rows)
      .Field("ops", &MenuSpriteRecipe::ops)
      .Field("outline", &MenuSpriteRecipe::outline)
      .Field("border", &MenuSpriteRecipe::border)
      .Field("pivot", &MenuSpriteRecipe::pivot);
}

void MenusArtFile::Describe(TypeBuilder<MenusArtFile>& t) {
  t.Field("legend", &MenusArtFile::legend).Field("sprites", &MenusArtFile::sprites);
}

namespace {

// Longest side allowed, checked before the canvas is created.
constexpr int MAX_SIZE = 512;

class MenuPainter {
 public:
  MenuPainter(const Palette& master, const std::string& file) : master_(master), file_(file) {}

  // Resolves a name to its entry number. Find searches from 1 and gives -1 on a miss, so the
  // result is never 0 and a drawing step that takes its colour from here cannot write the
  // transparent entry. Entry numbers stay below 64, so they fit the byte.
  uint8_t Entry(const std::string& name, const std::string& where) const {
    const int e = master_.Find(name);
    if (e <= 0) throw DataError(file_, where, "no master palette entry \"" + name + "\"");
    return static_cast<uint8_t>(e);
  }

  // Runs one step on top of what the image already holds. `where` is the JSON pointer of the step,
  // and each branch appends the field it reads, so an error points at the exact value.
  void Paint(IndexedImage& image, const PaintOpRecipe& op, const std::string& where,
             const std::map<std::string, const IndexedImage*>& made) const {
    Painter p(image);
    // Rounds to the nearest pixel, halves away from zero: 2.5 gives 3 and -2.5 gives -3. Ellipses
    // and polygons skip this and keep their fractions, since they are tested against pixel
    // centres.
    const auto I = [](float v) { return static_cast<int>(std::lround(v)); };
    if (op.op == "rect") {
      p.FillRect(I(op.x), I(op.y), I(op.w), I(op.h), Entry(op.entry, where + "/entry"));
    } else if (op.op == "strokeRect") {
      p.StrokeRect(I(op.x), I(op.y), I(op.w), I(op.h), Entry(op.entry, where + "/entry"));
    } else if (op.op == "ellipse") {
      p.FillEllipse(op.cx, op.cy, op.rx, op.ry, Entry(op.entry, where + "/entry"));
    } else if (op.op == "strokeEllipse") {
      p.StrokeEllipse(op.cx, op.cy, op.rx, op.ry, Entry(op.entry, where + "/entry"));
    } else if (op.op == "polygon") {
      // FillPolygon silently draws nothing for fewer than three points, so the mistake has to be
      // reported here.
      if (op.points.size() < 3) throw DataError(file_, where + "/points", "a polygon needs three points or more");
      p.FillPolygon(op.points, Entry(op.entry, where + "/entry"));
    } else if (op.op == "line") {
      p.Line(I(op.x), I(op.y), I(op.x1), I(op.y1), Entry(op.entry, where + "/entry"));
    } else if (op.op == "dither") {
      if (op.level < 0 || op.level > 16) throw DataError(file_, where + "/level", "a dither level is 0 to 16");
      const uint8_t a = Entry(op.entry, where + "/entry"), b = Entry(op.entry2, where + "/entry2");
      // Both radii must be positive to choose the ellipse; with only one of them set the step
      // falls back to the rectangle.
      if (op.rx > 0.0f && op.ry > 0.0f) {
        // Inside the ellipse only: a soft round glow or shadow.
        for (int py = I(op.cy - op.ry); py <= I(op.cy + op.ry); ++py) {
          for (int px = I(op.cx - op.rx); px <= I(op.cx + op.rx); ++px) {
            // Measures from the pixel's centre in units of the radius. With cx 4 and rx 2 the loop
            // visits columns 2 to 6: column 2 gives (2.5 - 4) / 2 = -0.75 and can lie inside,
            // column 6 gives 1.25 and is dropped.
            const float dx = (static_cast<float>(px) + 0.5f - op.cx) / op.rx, dy = (static_cast<float>(py) + 0.5f - op.cy) / op.ry;
            // Dithering one pixel at a time still gives an unbroken pattern, because DitherRect
            // chooses pixels by their picture coordinates and not by their place in the rectangle.
            if (dx * dx + dy * dy <= 1.0f) p.DitherRect(px, py, 1, 1, a, b, op.level);
          }
        }
      } else {
        p.DitherRect(I(op.x), I(op.y), I(op.w), I(op.h), a, b, op.level);
      }
    } else if (op.op == "bands") {
      Bands(p, op, where);
    } else if (op.op == "picture") {
      // `made` holds only sprites finished before this one, so a picture can include neither
      // itself nor a later sprite, and no cycle can form.
      const auto it = made.find(op.name);
      if (it == made.end()) throw DataError(file_, where + "/name", "no sprite \"" + op.name + "\" made before this one");
      image.Blit(*it->second, I(op.x), I(op.y), op.flipX);
    } else if (op.op == "outline") {
      p.Outline(Entry(op.entry, where + "/entry"));
    } else if (op.op == "replace") {
      p.Replace(Entry(op.entry, where + "/entry"), Entry(op.entry2, where + "/entry2"));
    } else {
      throw DataError(file_, where + "/op", "unknown drawing step \"" + op.op + "\"");
    }
  }

 private:
  /// Equal bands from top to bottom; across each seam the two entries mix in ordered dither, half and
  /// half at the seam and thinning out over `blend` rows on either side.
  void Bands(Painter& p, const PaintOpRecipe& op, const std::string& where) const {
    if (op.entries.empty()) throw DataError(file_, where + "/entries", "bands need at least one entry");
    std::vector<uint8_t> entries;
    for (size_t i = 0; i < op.entries.size(); ++i) entries.push_back(Entry(op.entries[i], where + "/entries/" + std::to_string(i)));
    const int x = static_cast<int>(op.x), y = static_cast<int>(op.y), w = static_cast<int>(op.w), h = static_cast<int>(op.h);
    const int n = static_cast<int>(entries.size());
    // Row where band i starts. Multiplying before dividing spreads the remainder, so the bands
    // meet without gaps and fill the height exactly: h 10 with 3 entries puts the seams at 0, 3, 6
    // and 10, for bands of 3, 3 and 4 rows.
    const auto seam = [&](int i) { return y + (h * i) / n; };
    // The solid bands must come first, since DitherRect changes only pixels that already hold its
    // first entry.
    for (int i = 0; i < n; ++i) p.FillRect(x, seam(i), w, seam(i + 1) - seam(i), entries[static_cast<size_t>(i)]);
    const int blend = std::max(op.blend, 0);
    for (int i = 1; i < n && blend > 0; ++i) {
      const int s = seam(i);
      const uint8_t above = entries[static_cast<size_t>(i - 1)], below = entries[static_cast<size_t>(i)];
      for (int k = 0; k < blend; ++k) {
        // Sixteenths of the other entry, fading with the distance k from the seam. A blend of 4
        // gives 32/5, 24/5, 16/5 and 8/5, cut to 6, 4, 3 and 1.
        const int level = 8 * (blend - k) / (blend + 1);
        p.DitherRect(x, s - 1 - k, w, 1, above, below, level);
        p.DitherRect(x, s + k, w, 1, below, above, level);
      }
    }
  }

  // Held by reference, so the palette must outlive the painter.
  const Palette& master_;
  std::string file_;
};

}  // namespace

void MenuArt::Generate(ArtSet& set) { Generate(set, LoadRecipe<MenusArtFile>(FILE), DataPath(FILE)); }

void MenuArt::Generate(ArtSet& set, const MenusArtFile& recipe, const std::string& file) {
  const MenuPainter painter(set.master, file);
  std::map<char, uint8_t> legend;
  for (size_t i = 0; i < recipe.legend.size(); ++i) {
    const LegendRecipe& l = recipe.legend[i];
    const std::string where = "/legend/" + std::to_string(i);
    // The size counts bytes, so a character that takes several in UTF-8 is refused. The space is
    // reserved because rows use it for pixels to leave alone.
    if (l.key.size() != 1 || l.key == " ") throw DataError(file, where + "/key", "a legend key is one character other than a space");
    legend[l.key[0]] = painter.Entry(l.entry, where + "/entry");
  }

  std::vector<SpriteArt> made;
  // byName keeps pointers to images inside this vector. Reserving room for every sprite prevents a
  // reallocation, which would leave those pointers dangling.
  made.reserve(recipe.sprites.size());
  std::map<std::string, const IndexedImage*> byName;
  for (size_t i = 0; i < recipe.sprites.size(); ++i) {
    const MenuSpriteRecipe& r = recipe.sprites[i];
    const std::string where = "/sprites/" + std::to_string(i);
    if (r.name.empty()) throw DataError(file, where + "/name", "a sprite needs a name");
    // Sprites of this run are not in the set yet, so both places have to be searched.
    if (byName.count(r.name) || set.FindSprite(r.name)) throw DataError(file, where + "/name", "the sprite \"" + r.name + "\" is made twice");
    int width = r.width, height = r.height;
    // Rows can enlarge the canvas but never shrink it: a width of 8 with a row of 10 characters
    // becomes 10. A sprite made of rows alone may therefore leave out its size, while one made
    // only of steps must state it.
    for (const std::string& row : r.rows) width = std::max(width, static_cast<int>(row.size()));
    height = std::max(height, static_cast<int>(r.rows.size()));
    if (width <= 0 || height <= 0 || width > MAX_SIZE || height > MAX_SIZE) {
      throw DataError(file, where, "a menu sprite is 1 to " + std::to_string(MAX_SIZE) + " pixels on each side");
    }
    IndexedImage image(width, height);
    for (size_t y = 0; y < r.rows.size(); ++y) {
      for (size_t x = 0; x < r.rows[y].size(); ++x) {
        const char c = r.rows[y][x];
        if (c == ' ') continue;
        const auto it = legend.find(c);
        if (it == legend.end()) throw DataError(file, where + "/rows/" + std::to_string(y), std::string("the legend has no '") + c + "'");
        image.Set(static_cast<int>(x), static_cast<int>(y), it->second);
      }
    }
    for (size_t k = 0; k < r.ops.size(); ++k) painter.Paint(image, r.ops[k], where + "/ops/" + std::to_string(k), byName);
    // Comes after all steps so that it surrounds the complete picture. The rim needs transparent
    // pixels within the canvas, so a shape touching the edge gets none on that side.
    if (!r.outline.empty()) Painter(image).Outline(painter.Entry(r.outline, where + "/outline"));

    SpriteArt s;
    s.name = r.name;
    s.kind = SpriteKind::Plain;
    s.image = std::move(image);
    if (!r.border.empty()) {
      if (r.border.size() != 4) throw DataError(file, where + "/border", "a border is four numbers: left, bottom, right, top");
      for (size_t b = 0; b < 4; ++b) s.border[b] = r.border[b];
    }
    if (r.pivot.empty()) {
      // Uses the size after the rows have enlarged it, so a picture 9 pixels wide gets a pivot x
      // of 4.5.
      s.pivot = {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};
    } else if (r.pivot.size() == 2) {
      s.pivot = {r.pivot[0], r.pivot[1]};
    } else {
      throw DataError(file, where + "/pivot", "a pivot is two numbers: x and y in pixels from the top-left corner");
    }
    made.push_back(std::move(s));
    // The address is taken from the element in the vector, not from the local `s`, whose image has
    // just been moved away.
    byName[r.name] = &made.back().image;
  }
  // Moving the images out empties what byName points to, so this has to wait until no step can
  // look up a picture any more.
  for (SpriteArt& s : made) set.sprites.push_back(std::move(s));
}

}  // namespace grondel::art
