#include "content/art/EnemyArt.h"

#include <algorithm>
#include <cmath>

#include "content/art/EnemyRecipe.h"
#include "content/art/GrondelArt.h"
#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {
namespace {

/// The palette of a look: the file's colours with the look's ramps recoloured.
Palette LookPalette(const EnemyPaletteRecipe& recipe, const EnemyLookRecipe& look, const std::string& file, const std::string& where) {
  // Recolouring works on this copy, while ramps are looked up in the untouched recipe. An entry
  // that belongs to two recoloured ramps ends with the colour of the later one.
  PaletteRecipe colours;
  colours.entries = recipe.entries;
  colours.ramps = recipe.ramps;
  for (size_t i = 0; i < look.ramps.size(); ++i) {
    const LookRampRecipe& r = look.ramps[i];
    const std::string at = where + "/ramps/" + std::to_string(i);
    auto ramp = std::find_if(recipe.ramps.begin(), recipe.ramps.end(), [&](const RampRecipe& x) { return x.name == r.ramp; });
    if (ramp == recipe.ramps.end()) throw DataError(file, at + "/ramp", "no ramp \"" + r.ramp + "\"");
    // Colours pair with the ramp's entries by position, so a ramp of three shades needs exactly
    // three colours; a shorter list would leave old shades among the new ones.
    if (r.colors.size() != ramp->entries.size()) {
      throw DataError(file, at + "/colors", "the ramp \"" + r.ramp + "\" has " + std::to_string(ramp->entries.size()) + " shades");
    }
    for (size_t k = 0; k < r.colors.size(); ++k) {
      for (PaletteEntryRecipe& e : colours.entries) {
        if (e.name == ramp->entries[k]) e.color = r.colors[k];
      }
    }
  }
  return Palette::FromRecipe(colours, file);
}

/// The rig of a figure: scaled, with its own parts shown (or only some parts drawn).
RigRecipe FigureRig(const RigRecipe& base, const EnemyFigureRecipe& figure, const std::string& file, const std::string& where) {
  RigRecipe rig = base;
  const float s = figure.scale;
  // Written as a negated comparison so that NaN is refused along with zero and negative scales.
  if (!(s > 0.0f) || s > 4.0f) throw DataError(file, where + "/scale", "a figure is scaled by more than 0 and at most 4");
  // The canvas rounds up so that scaling does not shave off its last partial pixel, and the origin
  // rounds to a whole pixel. At scale 1.5 a canvas 33 wide becomes 50 and an origin at 15 becomes
  // 23.
  rig.canvas = {std::ceil(base.canvas.x * s), std::ceil(base.canvas.y * s)};
  rig.origin = {std::round(base.origin.x * s), std::round(base.origin.y * s)};
  rig.footHeight = base.footHeight * s;
  for (BoneRecipe& b : rig.bones) {
    b.position = b.position * s;
    b.length *= s;
  }
  for (PartRecipe& p : rig.parts) {
    for (Vec2& q : p.points) q = q * s;
    for (float& r : p.radii) r *= s;
    // Hiding every part must come before the reveals below. A part listed in `show` is then still
    // drawn next to those in `only`.
    if (!figure.only.empty()) p.hidden = true;
  }
  auto reveal = [&](const std::vector<std::string>& names, const char* key) {
    for (size_t i = 0; i < names.size(); ++i) {
      auto part = std::find_if(rig.parts.begin(), rig.parts.end(), [&](const PartRecipe& p) { return p.name == names[i]; });
      if (part == rig.parts.end()) throw DataError(file, where + "/" + key + "/" + std::to_string(i), "no part \"" + names[i] + "\"");
      part->hidden = false;
    }
  };
  reveal(figure.show, "show");
  reveal(figure.only, "only");
  return rig;
}

/// The frame mirrored so that the figure faces left, trimmed to its pixels, with the pivot at `pivot`
/// (picture coordinates of the unmirrored frame).
SpriteArt MirroredSprite(std::string name, const IndexedImage& frame, Vec2 pivot) {
  // Mirroring happens before the bounds are taken, so the crop offsets belong to the mirrored
  // picture and the pivot's x has to be flipped before they are subtracted. With a frame 40 wide,
  // a pivot at x 12 and mirrored pixels starting at x 10, the sprite's pivot is 40 - 12 - 10 = 18.
  // Height is unaffected by mirroring, so y only loses the crop offset.
  IndexedImage mirrored(frame.Width(), frame.Height());
  mirrored.Blit(frame, 0, 0, true);
  const IndexedImage::Bounds b = mirrored.OpaqueBounds();
  SpriteArt s;
  s.name = std::move(name);
  s.kind = SpriteKind::EnemyIndexed;
  s.image = mirrored.Crop(b.x, b.y, b.width, b.height);
  s.pivot = {static_cast<float>(frame.Width()) - pivot.x - static_cast<float>(b.x), pivot.y - static_cast<float>(b.y)};
  return s;
}

}  // namespace

void EnemyArt::Generate(ArtSet& set) {
  const std::string paletteFile = DataPath(PALETTE_FILE);
  const EnemyPaletteRecipe palette = LoadRecipe<EnemyPaletteRecipe>(PALETTE_FILE);
  if (palette.looks.empty()) throw DataError(paletteFile, "/looks", "the foes need at least one look");
  for (size_t i = 0; i < palette.looks.size(); ++i) {
    const std::string where = "/looks/" + std::to_string(i);
    const EnemyLookRecipe& look = palette.looks[i];
    if (look.name.empty()) throw DataError(paletteFile, where + "/name", "a look needs a name");
    if (set.FindEnemyLook(look.name)) throw DataError(paletteFile, where + "/name", "the look \"" + look.name + "\" is defined twice");
    set.enemyLooks.emplace_back(look.name, LookPalette(palette, look, paletteFile, where));
  }
  const Palette& colours = set.enemyLooks.front().second;

  const std::string rigFile = DataPath(RIG_FILE);
  const RigRecipe baseRig = LoadRecipe<RigRecipe>(RIG_FILE);
  const std::string posesFile = DataPath(POSES_FILE);
  const PosesFile poseRecipes = LoadRecipe<PosesFile>(POSES_FILE);
  const std::string figuresFile = DataPath(FIGURES_FILE);
  const EnemiesRecipe figures = LoadRecipe<EnemiesRecipe>(FIGURES_FILE);

  for (size_t f = 0; f < figures.figures.size(); ++f) {
    const EnemyFigureRecipe& figure = figures.figures[f];
    const std::string where = "/figures/" + std::to_string(f);
    if (figure.name.empty()) throw DataError(figuresFile, where + "/name", "a figure needs a name");
    for (size_t k = 0; k < f; ++k) {
      if (figures.figures[k].name == figure.name) throw DataError(figuresFile, where + "/name", "the figure \"" + figure.name + "\" is defined twice");
    }
    for (size_t k = 0; k < figure.looks.size(); ++k) {
      if (!set.FindEnemyLook(figure.looks[k])) {
        throw DataError(figuresFile, where + "/looks/" + std::to_string(k), "no look \"" + figure.looks[k] + "\"");
      }
    }
    const Rig rig = Rig::FromRecipe(FigureRig(baseRig, figure, figuresFile, where), rigFile);
    const RigRasterizer raster(rig, colours, rigFile);
    const PoseBook poses = PoseBook::FromRecipes(rig, poseRecipes.poses, posesFile, "/poses");
    const Vec2 origin = rig.Recipe().origin;
    const std::string prefix = "Enemy/" + figure.name;

    if (figure.clips.empty()) {
      // A still picture of the rest pose, pivoted at its centre (it spins as it flies).
      const IndexedImage frame = raster.Draw(Pose::Rest(rig));
      const IndexedImage::Bounds b = frame.OpaqueBounds();
      if (b.IsEmpty()) throw DataError(figuresFile, where, "the figure draws nothing");
      set.sprites.push_back(MirroredSprite(prefix, frame, {b.x + b.width * 0.5f, b.y + b.height * 0.5f}));
      continue;
    }
    auto clipSet = std::find_if(figures.clipSets.begin(), figures.clipSets.end(),
                                [&](const EnemyClipSetRecipe& c) { return c.name == figure.clips; });
    if (clipSet == figures.clipSets.end()) throw DataError(figuresFile, where + "/clips", "no clip set \"" + figure.clips + "\"");
    const size_t setIndex = static_cast<size_t>(clipSet - figures.clipSets.begin());
    const Vec2 pivot{origin.x, origin.y - figure.pivotHeight * figure.scale};
    for (size_t c = 0; c < clipSet->clips.size(); ++c) {
      const ClipRecipe& recipe = clipSet->clips[c];
      const std::string clipWhere = "/clipSets/" + std::to_string(setIndex) + "/clips/" + std::to_string(c);
      if (recipe.name.empty()) throw DataError(figuresFile, clipWhere + "/name", "a clip needs a name");
      const ExpandedClip expanded = GrondelArt::Expand(recipe, poses, figuresFile, clipWhere);
      ClipArt clip;
      clip.name = prefix + "/" + recipe.name;
      clip.fps = recipe.fps;
      clip.loop = recipe.loop;
      clip.looks = figure.looks;
      // Identical frames share one sprite.
      std::vector<IndexedImage> unique;
      for (size_t i = 0; i < expanded.poses.size(); ++i) {
        const IndexedImage frame = raster.Draw(expanded.poses[i]);
        size_t u = 0;
        while (u < unique.size() && !(unique[u] == frame)) ++u;
        const std::string name = clip.name + "/" + std::to_string(u);
        if (u == unique.size()) {
          unique.push_back(frame);
          set.sprites.push_back(MirroredSprite(name, frame, pivot));
        }
        for (int h = 0; h < expanded.holds[i]; ++h) clip.frames.push_back(name);
      }
      for (const ClipEventRecipe& e : recipe.events) {
        const int tick = e.key < 0 ? expanded.totalTicks : expanded.keyTicks[static_cast<size_t>(e.key)];
        clip.events.emplace_back(static_cast<double>(tick) / recipe.fps, e.function);
      }
      set.clips.push_back(std::move(clip));
    }
  }
}

}  // namespace grondel::art
