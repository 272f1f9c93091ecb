#include "content/art/InterfaceArt.h"

#include <cmath>
#include <map>

#include "content/art/Painter.h"
#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {

void PlaqueRecipe::Describe(TypeBuilder<PlaqueRecipe>& t) {
  t.Field("name", &PlaqueRecipe::name)
      .Field("width", &PlaqueRecipe::width)
      .Field("height", &PlaqueRecipe::height)
      .Field("ramp", &PlaqueRecipe::ramp);
}

void SwitchRecipe::Describe(TypeBuilder<SwitchRecipe>& t) {
  t.Field("name", &SwitchRecipe::name)
      .Field("icon", &SwitchRecipe::icon)
      .Field("size", &SwitchRecipe::size)
      .Field("ramp", &SwitchRecipe::ramp)
      .Field("strike", &SwitchRecipe::strike);
}

void MeterRecipe::Describe(TypeBuilder<MeterRecipe>& t) {
  t.Field("name", &MeterRecipe::name)
      .Field("width", &MeterRecipe::width)
      .Field("height", &MeterRecipe::height)
      .Field("ramp", &MeterRecipe::ramp)
      .Field("segments", &MeterRecipe::segments);
}

void SplashHillRecipe::Describe(TypeBuilder<SplashHillRecipe>& t) {
  t.Field("entry", &SplashHillRecipe::entry)
      .Field("base", &SplashHillRecipe::base)
      .Field("amplitude", &SplashHillRecipe::amplitude)
      .Field("wavelength", &SplashHillRecipe::wavelength)
      .Field("phase", &SplashHillRecipe::phase);
}

void SplashRecipe::Describe(TypeBuilder<SplashRecipe>& t) {
  t.Field("width", &SplashRecipe::width)
      .Field("height", &SplashRecipe::height)
      .Field("sky", &SplashRecipe::sky)
      .Field("moon", &SplashRecipe::moon)
      .Field("moonRadius", &SplashRecipe::moonRadius)
      .Field("hills", &SplashRecipe::hills)
      .Field("swordX", &SplashRecipe::swordX);
}

void InterfaceFile::Describe(TypeBuilder<InterfaceFile>& t) {
  t.Field("legend", &InterfaceFile::legend)
      .Field("icons", &InterfaceFile::icons)
      .Field("plaques", &InterfaceFile::plaques)
      .Field("switches", &InterfaceFile::switches)
      .Field("meters", &InterfaceFile::meters)
      .Field("splash", &InterfaceFile::splash)
      .Field("barWidth", &InterfaceFile::barWidth)
      .Field("barHeight", &InterfaceFile::barHeight)
      .Field("barRamp", &InterfaceFile::barRamp);
}

namespace {

/// Reads the names of a recipe against the master palette; every fault names the file and the place.
class Names {
 public:
  // Both arguments are kept as references, so the palette and the file name must outlive this
  // object.
  Names(const Palette& master, const std::string& file) : master_(master), file_(file) {}

  uint8_t Entry(const std::string& name, const std::string& where) const {
    const int e = master_.Find(name);
    if (e < 0) throw DataError(file_, where, "no master palette entry \"" + name + "\"");
    return static_cast<uint8_t>(e);
  }
  // Asking for minShades lets the caller use shades 0 to minShades - 1 without further checks.
  const Ramp& RampOf(const std::string& name, int minShades, const std::string& where) const {
    const Ramp& r = master_.GetRamp(name);
    if (r.Count() < minShades) {
      throw DataError(file_, where, "no master palette ramp \"" + name + "\" of " + std::to_string(minShades) + " shades or more");
    }
    return r;
  }
  const std::string& File() const { return file_; }

 private:
  const Palette& master_;
  const std::string& file_;
};

void AddSprite(ArtSet& set, std::string name, IndexedImage image) {
  SpriteArt s;
  s.name = std::move(name);
  // The size has to be read before the image is moved from on the next line. A 40 by 12 picture
  // gets the pivot (20, 6).
  s.pivot = {image.Width() * 0.5f, image.Height() * 0.5f};
  s.image = std::move(image);
  s.kind = SpriteKind::Plain;
  set.sprites.push_back(std::move(s));
}

/// A plaque: a cut-corner box with its outline, a lit top and left rim, a shaded bottom and right rim, and
/// a rivet in each corner.
IndexedImage Plaque(int w, int h, const Ramp& ramp, uint8_t outline) {
  IndexedImage image(w, h);
  Painter p(image);
  // Two overlapping boxes make the cut corners. At 40 by 12 this one covers columns 2 to 37 and
  // rows 1 to 10, the next columns 1 to 38 and rows 2 to 9, so pixel (1, 1) stays empty, as does
  // the border row and column kept for the outline.
  p.FillRect(2, 1, w - 4, h - 2, ramp.At(1));
  p.FillRect(1, 2, w - 2, h - 4, ramp.At(1));
  p.FillRect(2, 1, w - 4, 1, ramp.At(0));
  p.FillRect(1, 2, 1, h - 4, ramp.At(0));
  p.FillRect(2, h - 3, w - 4, 1, ramp.At(2));
  // The bottom rim is two rows deep; a ramp of only three shades uses its shadow for both.
  p.FillRect(2, h - 2, w - 4, 1, ramp.At(ramp.Count() >= 4 ? 3 : 2));
  p.FillRect(w - 2, 2, 1, h - 4, ramp.At(2));
  const uint8_t rivet = ramp.At(ramp.Count() >= 4 ? 3 : 2);
  p.Pixel(3, 3, rivet);
  p.Pixel(w - 4, 3, rivet);
  // The bottom rivets sit at h - 5 because of that deeper rim. At height 12 they are on row 7,
  // with face row 8 between them and the shaded rows 9 and 10, just as row 2 separates the top
  // rivets from the lit row 1.
  p.Pixel(3, h - 5, rivet);
  p.Pixel(w - 4, h - 5, rivet);
  p.Outline(outline);
  return image;
}

/// The meter's trough: the outline with its corners cut, the dark inside with a shadowed top row.
IndexedImage MeterFrame(int w, int h, uint8_t outline, uint8_t ink) {
  IndexedImage image(w, h);
  Painter p(image);
  // This box and the next each leave out what the other covers, so only the four corner pixels
  // remain transparent.
  p.FillRect(1, 0, w - 2, h, outline);
  p.FillRect(0, 1, w, h - 2, outline);
  p.FillRect(1, 1, w - 2, h - 2, ink);
  p.FillRect(1, 1, w - 2, 1, outline);
  return image;
}

/// The fill, as wide as the trough's inside: one row of highlight, the face, its lower half a shade down,
/// one row of shadow; the end columns a shade down too, so that the stretched face keeps its caps.
IndexedImage MeterFill(int w, int h, const Ramp& ramp) {
  IndexedImage image(w, h);
  Painter p(image);
  // Later boxes paint over earlier ones, so the order matters. At height 7 the face first fills
  // everything, the lower shade takes rows 3 to 6, then the highlight takes row 0 and the shadow
  // row 6.
  p.FillRect(0, 0, w, h, ramp.At(1));
  p.FillRect(0, h / 2, w, h - h / 2, ramp.At(2));
  p.FillRect(0, 0, w, 1, ramp.At(0));
  p.FillRect(0, h - 1, w, 1, ramp.At(3));
  // The end columns skip the first and last rows, so highlight and shadow run unbroken across the
  // full width.
  p.FillRect(0, 1, 1, h - 2, ramp.At(2));
  p.FillRect(w - 1, 1, 1, h - 2, ramp.At(3));
  return image;
}

/// The tick marks: one-pixel notches of the outline from the top and bottom of the trough between parts.
IndexedImage MeterTicks(int w, int h, int segments, uint8_t outline) {
  IndexedImage image(w, h);
  Painter p(image);
  const int inside = w - 2;
  for (int s = 1; s < segments; ++s) {
    // Each position is rounded by itself, so errors do not add up. For width 64 and 4 segments the
    // inside is 62, and the ticks fall at 1 + 16 = 17, 1 + 31 = 32 and 1 + 47 = 48.
    const int x = 1 + static_cast<int>(std::lround(static_cast<float>(inside) * s / segments));
    // The notches start one row inside the trough's edge: at height 9 they take rows 1 and 2 at
    // the top, 6 and 7 at the bottom.
    p.FillRect(x, 1, 1, 2, outline);
    p.FillRect(x, h - 3, 1, 2, outline);
  }
  return image;
}

IndexedImage Splash(const SplashRecipe& r, const Names& names, const Palette& master) {
  if (r.width < 16 || r.height < 16 || r.width > 512 || r.height > 512) {
    throw DataError(names.File(), "/splash/width", "the splash is 16 to 512 pixels on each side");
  }
  if (r.sky.empty()) throw DataError(names.File(), "/splash/sky", "the sky needs at least one band");
  IndexedImage image(r.width, r.height);
  Painter p(image);
  // The sky in bands from the top, each dithered into the next over its lower half.
  const int bands = static_cast<int>(r.sky.size());
  // Rounded up so that the bands reach the bottom: 60 rows in 7 bands give 9 each, 63 in all,
  // where rounding down to 8 would leave 4 rows unpainted.
  const int bandHeight = (r.height + bands - 1) / bands;
  for (int b = 0; b < bands; ++b) {
    const uint8_t band = names.Entry(r.sky[static_cast<size_t>(b)], "/splash/sky/" + std::to_string(b));
    p.FillRect(0, b * bandHeight, r.width, bandHeight, band);
  }
  for (int b = 0; b + 1 < bands; ++b) {
    const uint8_t upper = names.Entry(r.sky[static_cast<size_t>(b)], "/splash/sky");
    const uint8_t lower = names.Entry(r.sky[static_cast<size_t>(b + 1)], "/splash/sky");
    // Four strips step the dither level through 3, 6, 9 and 12. With bands 16 rows high the first
    // band's strips are 2 rows each and start at rows 8, 10, 12 and 14.
    const int y0 = b * bandHeight + bandHeight / 2;
    const int steps = 4;
    for (int s = 0; s < steps; ++s) {
      // Bands under 8 rows would divide to zero here, so each strip keeps at least one row.
      const int rows = std::max(1, bandHeight / 2 / steps);
      p.DitherRect(0, y0 + s * rows, r.width, rows, upper, lower, 3 + s * 3);
    }
  }
  // The moon: a lit disc with two craters.
  const Ramp& gold = master.GetRamp("gold");
  p.FillEllipse(r.moon.x, r.moon.y, r.moonRadius, r.moonRadius, gold.At(0));
  p.FillEllipse(r.moon.x + r.moonRadius * 0.3f, r.moon.y + r.moonRadius * 0.2f, r.moonRadius * 0.25f, r.moonRadius * 0.25f, gold.At(1));
  p.FillEllipse(r.moon.x - r.moonRadius * 0.35f, r.moon.y - r.moonRadius * 0.3f, r.moonRadius * 0.18f, r.moonRadius * 0.18f, gold.At(1));
  // The hills, farthest first.
  std::vector<int> nearTop(static_cast<size_t>(r.width), r.height);
  for (size_t i = 0; i < r.hills.size(); ++i) {
    const SplashHillRecipe& hill = r.hills[i];
    const uint8_t entry = names.Entry(hill.entry, "/splash/hills/" + std::to_string(i) + "/entry");
    for (int x = 0; x < r.width; ++x) {
      // The floor of 1 on the wavelength rules out a division by zero.
      const float u = 2.0f * math::PI * (static_cast<float>(x) + hill.phase) / std::max(hill.wavelength, 1.0f);
      // The second wave runs 2.3 times as fast, so the crests differ from one wavelength to the
      // next. With base 10, amplitude 3, wavelength 40 and phase 0, column 10 comes to about 11.8,
      // rounded to 12, which puts the top at row 48 of 60.
      const float height = hill.base + hill.amplitude * (std::sin(u) + 0.4f * std::sin(2.3f * u + 1.0f));
      // A negative height is raised to zero, which leaves that column of the hill empty.
      const int top = r.height - static_cast<int>(std::lround(std::max(height, 0.0f)));
      p.FillRect(x, top, 1, r.height - top, entry);
      nearTop[static_cast<size_t>(x)] = top;
    }
  }
  // The sword, planted in the nearest hill: blade, guard, hilt and pommel.
  const Ramp& stone = master.GetRamp("stone");
  const uint8_t outline = names.Entry("outline", "/splash");
  // The clamp keeps the three-pixel blade inside the picture. The 16-pixel minimum width checked
  // above keeps its lower limit below its upper one.
  const int x = std::clamp(r.swordX, 3, r.width - 4);
  // Two rows below the hill's top, so that the blade sinks into it. With a top at row 48 in a
  // picture 60 high, ground is 50 and the blade starts at row 30, with the guard from 28, the hilt
  // from 23 and the pommel from 21.
  const int ground = nearTop[static_cast<size_t>(x)] + 2;
  const int bladeTop = std::max(ground - r.height / 3, 8);
  // The sword is drawn on an empty picture of its own so that Outline follows the sword alone and
  // not the scenery.
  IndexedImage sword(r.width, r.height);
  {
    Painter s(sword);
    s.FillRect(x - 1, bladeTop, 3, ground - bladeTop, stone.At(1));
    s.FillRect(x - 1, bladeTop, 1, ground - bladeTop, stone.At(0));
    s.FillRect(x + 1, bladeTop, 1, ground - bladeTop, stone.At(2));
    s.FillRect(x - 4, bladeTop - 2, 9, 2, gold.At(2));
    s.FillRect(x - 4, bladeTop - 2, 9, 1, gold.At(1));
    s.FillRect(x - 1, bladeTop - 7, 3, 5, names.Entry("earth_3", "/splash"));
    s.FillRect(x - 1, bladeTop - 9, 3, 2, gold.At(1));
    s.Outline(outline);
  }
  for (int y = 0; y < r.height; ++y) {
    for (int sx = 0; sx < r.width; ++sx) {
      // Copying stops at ground, which leaves out any outline below the tip and makes the blade
      // seem to enter the hill.
      if (sword.IsOpaque(sx, y) && y < ground) image.Set(sx, y, sword.At(sx, y));
    }
  }
  return image;
}

}  // namespace

// The path from DataPath serves only as the file name quoted in errors.
void InterfaceArt::Generate(ArtSet& set) { Generate(set, LoadRecipe<InterfaceFile>(FILE), DataPath(FILE)); }

// The set's master palette must be filled before the call, since every colour is looked up in it.
// Sprites are appended as they are finished, so those made before a faulty recipe entry throws are
// already in the set.
void InterfaceArt::Generate(ArtSet& set, const InterfaceFile& recipe, const std::string& file) {
  const Names names(set.master, file);
  const uint8_t outline = names.Entry("outline", "");

  std::map<char, uint8_t> legend;
  for (size_t i = 0; i < recipe.legend.size(); ++i) {
    const LegendRecipe& l = recipe.legend[i];
    const std::string where = "/legend/" + std::to_string(i);
    // A space is refused as a key because icon rows use it for a transparent pixel.
    if (l.key.size() != 1 || l.key == " ") throw DataError(file, where + "/key", "a legend key is one character other than a space");
    // A key listed twice takes the later entry.
    legend[l.key[0]] = names.Entry(l.entry, where + "/entry");
  }

  std::map<std::string, IndexedImage> icons;
  for (size_t i = 0; i < recipe.icons.size(); ++i) {
    const PictureRecipe& icon = recipe.icons[i];
    const std::string where = "/icons/" + std::to_string(i);
    if (icon.name.empty() || icon.rows.empty()) throw DataError(file, where, "an icon needs a name and rows");
    if (icons.count(icon.name)) throw DataError(file, where + "/name", "the icon \"" + icon.name + "\" is defined twice");
    size_t width = 0;
    // The longest row sets the width; shorter rows stay transparent on their right.
    for (const std::string& row : icon.rows) width = std::max(width, row.size());
    IndexedImage image(static_cast<int>(width), static_cast<int>(icon.rows.size()));
    for (size_t y = 0; y < icon.rows.size(); ++y) {
      for (size_t x = 0; x < icon.rows[y].size(); ++x) {
        const char c = icon.rows[y][x];
        if (c == ' ') continue;
        const auto it = legend.find(c);
        if (it == legend.end()) throw DataError(file, where + "/rows/" + std::to_string(y), std::string("the legend has no '") + c + "'");
        image.Set(static_cast<int>(x), static_cast<int>(y), it->second);
      }
    }
    // The sprite gets a copy, because the original moves into the map for the switches to draw
    // from.
    AddSprite(set, "UI/Icon/" + icon.name, image);
    icons.emplace(icon.name, std::move(image));
  }

  for (size_t i = 0; i < recipe.plaques.size(); ++i) {
    const PlaqueRecipe& plaque = recipe.plaques[i];
    const std::string where = "/plaques/" + std::to_string(i);
    if (plaque.name.empty()) throw DataError(file, where + "/name", "a plaque needs a name");
    // At the minimum of 8 the rivets, at columns 3 and w - 4 = 4, still sit side by side without
    // crossing.
    if (plaque.width < 8 || plaque.height < 8 || plaque.width > 256 || plaque.height > 256) {
      throw DataError(file, where, "a plaque is 8 to 256 pixels on each side");
    }
    AddSprite(set, "UI/Button/" + plaque.name, Plaque(plaque.width, plaque.height, names.RampOf(plaque.ramp, 3, where + "/ramp"), outline));
  }

  for (size_t i = 0; i < recipe.switches.size(); ++i) {
    const SwitchRecipe& sw = recipe.switches[i];
    const std::string where = "/switches/" + std::to_string(i);
    const auto icon = icons.find(sw.icon);
    if (icon == icons.end()) throw DataError(file, where + "/icon", "no icon \"" + sw.icon + "\"");
    // A size of 11 therefore takes an icon of up to 9 by 9.
    if (sw.size < icon->second.Width() + 2 || sw.size < icon->second.Height() + 2 || sw.size > 64) {
      throw DataError(file, where + "/size", "the switch must hold its icon with a pixel to spare, and be at most 64");
    }
    const Ramp& ramp = names.RampOf(sw.ramp, 3, where + "/ramp");
    const uint8_t strike = names.Entry(sw.strike, where + "/strike");
    IndexedImage on(sw.size, sw.size);
    {
      Painter p(on);
      // The disc stays one pixel clear of the picture's edge for the outline: size 11 gives centre
      // 5.5 and radius 4.5, so it spans 1 to 10.
      const float c = (sw.size - 2) * 0.5f + 1.0f, rad = (sw.size - 2) * 0.5f;
      p.FillEllipse(c, c, rad, rad, ramp.At(2));
      // Moved up by half a pixel and half a pixel shorter in radius, the face shares the shadow
      // disc's top but ends one pixel higher, leaving a shaded crescent below.
      p.FillEllipse(c, c - 0.5f, rad, rad - 0.5f, ramp.At(1));
      p.FillEllipse(c - 0.5f, c - 1.0f, rad - 1.5f, rad - 1.5f, ramp.At(0));
      p.Outline(outline);
    }
    // Even sizes lift the icon by one pixel and odd ones do not: a 7-high icon starts at row 2 in
    // size 11, but at row 1 in size 12.
    on.Blit(icon->second, (sw.size - icon->second.Width()) / 2, (sw.size - icon->second.Height()) / 2 - 1 + (sw.size % 2));
    // Copied once the icon is in place, so both states differ only by the strike.
    IndexedImage off = on;
    {
      Painter p(off);
      // Two diagonals one column apart make a thicker stroke; at size 11 they run from (2, 2) to
      // (8, 8) and from (3, 2) to (9, 8).
      p.Line(2, 2, sw.size - 3, sw.size - 3, strike);
      p.Line(3, 2, sw.size - 2, sw.size - 3, strike);
    }
    AddSprite(set, "UI/Switch/" + sw.name + "/On", std::move(on));
    AddSprite(set, "UI/Switch/" + sw.name + "/Off", std::move(off));
  }

  for (size_t i = 0; i < recipe.meters.size(); ++i) {
    const MeterRecipe& meter = recipe.meters[i];
    const std::string where = "/meters/" + std::to_string(i);
    if (meter.name.empty()) throw DataError(file, where + "/name", "a meter needs a name");
    if (meter.width < 8 || meter.height < 6 || meter.width > 256 || meter.height > 32) {
      throw DataError(file, where, "a meter is 8 to 256 pixels wide and 6 to 32 high");
    }
    // A width of 64 has 62 columns inside and so allows at most 31 parts.
    if (meter.segments < 1 || meter.segments > (meter.width - 2) / 2) {
      throw DataError(file, where + "/segments", "a meter has 1 part or more, each at least 2 pixels wide");
    }
    // Four shades are required because MeterFill reads shade 3 for its shadow.
    const Ramp& ramp = names.RampOf(meter.ramp, 4, where + "/ramp");
    const std::string base = "UI/Meter/" + meter.name;
    AddSprite(set, base + "/Frame", MeterFrame(meter.width, meter.height, outline, names.Entry("ink", where)));
    AddSprite(set, base + "/Fill", MeterFill(meter.width - 2, meter.height - 2, ramp));
    // This must directly follow the fill's AddSprite, since back() is whichever sprite was added
    // last. The border of 1 at either end keeps the cap columns from stretching.
    set.sprites.back().border = {1.0f, 0.0f, 1.0f, 0.0f};
    AddSprite(set, base + "/Ticks", MeterTicks(meter.width, meter.height, meter.segments, outline));
  }

  AddSprite(set, "UI/Splash", Splash(recipe.splash, names, set.master));

  if (recipe.barWidth < 8 || recipe.barHeight < 4 || recipe.barWidth > 512 || recipe.barHeight > 64) {
    throw DataError(file, "/barWidth", "the bar is 8 to 512 pixels wide and 4 to 64 high");
  }
  const Ramp& barRamp = names.RampOf(recipe.barRamp, 3, "/barRamp");
  IndexedImage frame(recipe.barWidth, recipe.barHeight);
  {
    Painter p(frame);
    p.FillRect(1, 1, recipe.barWidth - 2, recipe.barHeight - 2, names.Entry("ink", "/barWidth"));
    p.Outline(outline);
    // Drawn after Outline, these full-width rows fill the corner pixels too, so the bar's frame is
    // square where the meter's is cut.
    p.FillRect(0, 0, recipe.barWidth, 1, outline);
    p.FillRect(0, recipe.barHeight - 1, recipe.barWidth, 1, outline);
  }
  AddSprite(set, "UI/Bar/Frame", std::move(frame));
  // The fill covers the frame's inside: one row of highlight, the face, one row of shadow.
  IndexedImage fill(recipe.barWidth - 2, recipe.barHeight - 2);
  {
    Painter p(fill);
    // The face goes down first and the rim rows over it. A bar 6 high has a fill of 4 rows:
    // highlight, two of face, shadow. At the minimum height of 4 only highlight and shadow remain.
    p.FillRect(0, 0, fill.Width(), fill.Height(), barRamp.At(1));
    p.FillRect(0, 0, fill.Width(), 1, barRamp.At(0));
    p.FillRect(0, fill.Height() - 1, fill.Width(), 1, barRamp.At(2));
  }
  AddSprite(set, "UI/Bar/Fill", std::move(fill));
}

}  // namespace grondel::art
