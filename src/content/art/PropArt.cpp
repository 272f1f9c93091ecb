/*
 * Builds indexed prop sprites from lists of simple shapes and registers the clips that play them.
 * Three recipe files go into one ArtSet in a fixed order, so names must be unique across the
 * files, and a clip may use a sprite that an earlier file added. Within a file all sprites are
 * built before the first clip is checked. A sprite gets the shapes of its bases, then its own,
 * then its outline, and is moved into the set. A failed check throws DataError with the file and a
 * location, and whatever was added before it stays in the set.
 */
#include "content/art/PropArt.h"

#include <cmath>
#include <map>

#include "content/art/Painter.h"
#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {

void PropShapeRecipe::Describe(TypeBuilder<PropShapeRecipe>& t) {
  t.Field("rect", &PropShapeRecipe::rect)
      .Field("frame", &PropShapeRecipe::frame)
      .Field("line", &PropShapeRecipe::line)
      .Field("ellipse", &PropShapeRecipe::ellipse)
      .Field("ball", &PropShapeRecipe::ball)
      .Field("polygon", &PropShapeRecipe::polygon)
      .Field("pixels", &PropShapeRecipe::pixels)
      .Field("entry", &PropShapeRecipe::entry)
      .Field("ramp", &PropShapeRecipe::ramp);
}

void PropSpriteRecipe::Describe(TypeBuilder<PropSpriteRecipe>& t) {
  t.Field("name", &PropSpriteRecipe::name)
      .Field("base", &PropSpriteRecipe::base)
      .Field("size", &PropSpriteRecipe::size)
      .Field("shapes", &PropSpriteRecipe::shapes)
      .Field("outline", &PropSpriteRecipe::outline);
}

void PropClipRecipe::Describe(TypeBuilder<PropClipRecipe>& t) {
  t.Field("name", &PropClipRecipe::name)
      .Field("fps", &PropClipRecipe::fps)
      .Field("loop", &PropClipRecipe::loop)
      .Field("frames", &PropClipRecipe::frames);
}

void PropsFile::Describe(TypeBuilder<PropsFile>& t) {
  t.Field("sprites", &PropsFile::sprites).Field("clips", &PropsFile::clips);
}

namespace {

/// The outline's margin around the drawing area.
constexpr int MARGIN = 1;

// Paints one recipe shape at a time, moved right and down by MARGIN so that recipe pixel (0, 0)
// lands on picture pixel (1, 1) and the rim stays free for the outline. It keeps references to the
// palette and the file name, so both must outlive it.
class ShapePainter {
 public:
  ShapePainter(const Palette& palette, const std::string& file) : palette_(palette), file_(file) {}

  // Index 0 is refused along with a name that isn't found, so no prop shape or outline can be
  // drawn in entry 0.
  uint8_t Entry(const std::string& name, const std::string& where) const {
    const int e = palette_.Find(name);
    if (e <= 0) throw DataError(file_, where, "no master palette entry \"" + name + "\"");
    return static_cast<uint8_t>(e);
  }

  // An empty list counts as a geometry that isn't given. The count is checked first, so the
  // branches below can test the lists one by one without caring about their order.
  void Paint(Painter& p, const PropShapeRecipe& s, const std::string& where) const {
    int geometries = 0;
    for (const auto* g : {&s.rect, &s.frame, &s.line, &s.ellipse, &s.ball, &s.polygon, &s.pixels}) geometries += g->empty() ? 0 : 1;
    if (geometries != 1) throw DataError(file_, where, "a shape has exactly one of rect, frame, line, ellipse, ball, polygon, pixels");
    // Whole-pixel shapes use `i`, which rounds before adding the margin (3.5 becomes 5). Curves
    // and polygons use `f`, which keeps the fraction (3.5 becomes 4.5).
    const auto i = [](float v) { return static_cast<int>(std::lround(v)) + MARGIN; };
    const auto f = [](float v) { return v + static_cast<float>(MARGIN); };
    const auto need = [&](const std::vector<float>& v, size_t n, const char* key) {
      if (v.size() != n) throw DataError(file_, where + "/" + key, std::string("expected ") + std::to_string(n) + " numbers");
    };
    const auto points = [&](const std::vector<float>& v, const char* key) {
      if (v.size() < 2 || v.size() % 2 != 0) throw DataError(file_, where + "/" + key, "expected pairs of numbers");
      std::vector<Vec2> out;
      for (size_t k = 0; k + 1 < v.size(); k += 2) out.emplace_back(f(v[k]), f(v[k + 1]));
      return out;
    };
    // Handled before the entry lookup because a ball takes its colours from a ramp: its `entry` is
    // neither needed nor checked.
    if (!s.ball.empty()) {
      need(s.ball, 4, "ball");
      const Ramp& ramp = palette_.GetRamp(s.ramp);
      if (ramp.IsEmpty()) throw DataError(file_, where + "/ramp", "no master palette ramp \"" + s.ramp + "\"");
      p.ShadeEllipse(f(s.ball[0]), f(s.ball[1]), s.ball[2], s.ball[3], ramp);
      return;
    }
    const uint8_t e = Entry(s.entry, where + "/entry");
    if (!s.rect.empty()) {
      need(s.rect, 4, "rect");
      // Width and height are sizes, not positions, so the margin added by `i` is taken off again:
      // [2, 3, 10, 4] fills a 10 by 4 box at (3, 4).
      p.FillRect(i(s.rect[0]), i(s.rect[1]), i(s.rect[2]) - MARGIN, i(s.rect[3]) - MARGIN, e);
    } else if (!s.frame.empty()) {
      need(s.frame, 4, "frame");
      p.StrokeRect(i(s.frame[0]), i(s.frame[1]), i(s.frame[2]) - MARGIN, i(s.frame[3]) - MARGIN, e);
    } else if (!s.line.empty()) {
      need(s.line, 4, "line");
      p.Line(i(s.line[0]), i(s.line[1]), i(s.line[2]), i(s.line[3]), e);
    } else if (!s.ellipse.empty()) {
      need(s.ellipse, 4, "ellipse");
      p.FillEllipse(f(s.ellipse[0]), f(s.ellipse[1]), s.ellipse[2], s.ellipse[3], e);
    } else if (!s.polygon.empty()) {
      const std::vector<Vec2> pts = points(s.polygon, "polygon");
      p.FillPolygon(pts, e);
    } else {
      // `points` has already added the margin, so the coordinates are only rounded here; going
      // through `i` would shift them twice.
      for (const Vec2 q : points(s.pixels, "pixels")) p.Pixel(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)), e);
    }
  }

 private:
  const Palette& palette_;
  const std::string& file_;
};

}  // namespace

void PropArt::Generate(ArtSet& set) {
  // LoadRecipe resolves the relative path itself; the DataPath passed along serves the error
  // messages.
  for (const char* file : {OBSTACLES_FILE, BONUSES_FILE, EFFECTS_FILE}) Generate(set, LoadRecipe<PropsFile>(file), DataPath(file));
}

void PropArt::Generate(ArtSet& set, const PropsFile& recipe, const std::string& file) {
  const ShapePainter painter(set.master, file);
  // Points into recipe.sprites, which doesn't change during the call. It holds this file's sprites
  // only, so a base must come from the same file, while the duplicate check also searches the set.
  std::map<std::string, const PropSpriteRecipe*> byName;
  for (size_t k = 0; k < recipe.sprites.size(); ++k) {
    const PropSpriteRecipe& r = recipe.sprites[k];
    const std::string where = "/sprites/" + std::to_string(k);
    if (r.name.empty()) throw DataError(file, where + "/name", "a sprite needs a name");
    if (byName.count(r.name) || set.FindSprite(r.name)) throw DataError(file, where + "/name", "the sprite \"" + r.name + "\" is defined twice");
    const PropSpriteRecipe* base = nullptr;
    if (!r.base.empty()) {
      const auto it = byName.find(r.base);
      if (it == byName.end()) throw DataError(file, where + "/base", "no earlier sprite \"" + r.base + "\"");
      base = it->second;
    }
    const std::vector<int>& size = r.size.empty() && base ? base->size : r.size;
    if (size.size() != 2 || size[0] < 1 || size[1] < 1 || size[0] > 96 || size[1] > 96) {
      throw DataError(file, where + "/size", "a sprite is 1 to 96 pixels on each side: [width, height]");
    }
    // Entered only after the base lookup, so a sprite can't name itself or a later one as its
    // base. That keeps every chain of bases finite.
    byName[r.name] = &r;

    SpriteArt s;
    s.name = r.name;
    s.kind = SpriteKind::Plain;
    // A 16 by 12 drawing area gives an 18 by 14 picture, with its pivot at (9, 7).
    s.image = IndexedImage(size[0] + 2 * MARGIN, size[1] + 2 * MARGIN);
    Painter p(s.image);
    // A base's shapes first (its own base's before them), then this sprite's.
    std::vector<const PropSpriteRecipe*> chain;
    // Each base is inserted at the front while walking back: for C based on B based on A, the
    // chain is A, B, and C's own shapes follow.
    for (const PropSpriteRecipe* b = base; b; b = b->base.empty() ? nullptr : byName[b->base]) chain.insert(chain.begin(), b);
    for (const PropSpriteRecipe* b : chain) {
      for (size_t n = 0; n < b->shapes.size(); ++n) painter.Paint(p, b->shapes[n], "/sprites/(base " + b->name + ")/shapes/" + std::to_string(n));
    }
    for (size_t n = 0; n < r.shapes.size(); ++n) painter.Paint(p, r.shapes[n], where + "/shapes/" + std::to_string(n));
    // Drawn last so that it encloses inherited and own shapes together. A base's outline setting
    // isn't inherited, and an empty name leaves the outline out.
    if (!r.outline.empty()) p.Outline(painter.Entry(r.outline, where + "/outline"));
    s.pivot = {static_cast<float>(s.image.Width()) * 0.5f, static_cast<float>(s.image.Height()) * 0.5f};
    set.sprites.push_back(std::move(s));
  }
  for (size_t k = 0; k < recipe.clips.size(); ++k) {
    const PropClipRecipe& r = recipe.clips[k];
    const std::string where = "/clips/" + std::to_string(k);
    if (r.name.empty() || r.frames.empty()) throw DataError(file, where, "a clip needs a name and frames");
    if (set.FindClip(r.name)) throw DataError(file, where + "/name", "the clip \"" + r.name + "\" is defined twice");
    // Written as a negated comparison so that NaN is refused too.
    if (!(r.fps > 0.0f)) throw DataError(file, where + "/fps", "frames per second must be above 0");
    for (size_t n = 0; n < r.frames.size(); ++n) {
      if (!set.FindSprite(r.frames[n])) throw DataError(file, where + "/frames/" + std::to_string(n), "no sprite \"" + r.frames[n] + "\"");
    }
    ClipArt c;
    c.name = r.name;
    c.fps = r.fps;
    c.loop = r.loop;
    c.frames = r.frames;
    set.clips.push_back(std::move(c));
  }
}

}  // namespace grondel::art
