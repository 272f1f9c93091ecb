#include "content/art/Palette.h"

#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {

void PaletteEntryRecipe::Describe(TypeBuilder<PaletteEntryRecipe>& t) {
  t.Field("index", &PaletteEntryRecipe::index).Field("name", &PaletteEntryRecipe::name).Field("color", &PaletteEntryRecipe::color);
}

void RampRecipe::Describe(TypeBuilder<RampRecipe>& t) {
  t.Field("name", &RampRecipe::name).Field("entries", &RampRecipe::entries);
}

void PaletteRecipe::Describe(TypeBuilder<PaletteRecipe>& t) {
  t.Field("entries", &PaletteRecipe::entries).Field("ramps", &PaletteRecipe::ramps);
}

// Slot 0 is named at once; every other slot has an empty name, which marks it as free for
// FromRecipe.
Palette::Palette() {
  colors_.fill(Color::Clear());
  names_[0] = "transparent";
}

Palette Palette::FromRecipe(const PaletteRecipe& recipe, const std::string& file) {
  Palette p;
  for (size_t i = 0; i < recipe.entries.size(); ++i) {
    const PaletteEntryRecipe& e = recipe.entries[i];
    const std::string where = "/entries/" + std::to_string(i);
    if (e.index < 1 || e.index >= SIZE) throw DataError(file, where + "/index", "entries are 1 to 63 (0 is transparent)");
    if (e.name.empty()) throw DataError(file, where + "/name", "an entry needs a name");
    // A filled name means the slot is taken. This works because the check above refuses entries
    // without a name.
    if (!p.names_[static_cast<size_t>(e.index)].empty()) {
      throw DataError(file, where + "/index", "entry " + std::to_string(e.index) + " is defined twice");
    }
    if (p.Find(e.name) >= 0) throw DataError(file, where + "/name", "the name \"" + e.name + "\" is used twice");
    p.colors_[static_cast<size_t>(e.index)] = e.color;
    p.names_[static_cast<size_t>(e.index)] = e.name;
  }
  for (size_t i = 0; i < recipe.ramps.size(); ++i) {
    const RampRecipe& r = recipe.ramps[i];
    const std::string where = "/ramps/" + std::to_string(i);
    if (r.name.empty() || r.entries.empty()) throw DataError(file, where, "a ramp needs a name and at least one entry");
    if (p.HasRamp(r.name)) throw DataError(file, where + "/name", "the ramp \"" + r.name + "\" is defined twice");
    Ramp ramp;
    for (size_t k = 0; k < r.entries.size(); ++k) {
      const int index = p.Find(r.entries[k]);
      if (index < 0) throw DataError(file, where + "/entries/" + std::to_string(k), "no entry named \"" + r.entries[k] + "\"");
      // The ramp keeps entry numbers, not colours, so changing an entry later with Set recolours
      // the ramp too. The shades stay in the order of the recipe.
      ramp.shades.push_back(static_cast<uint8_t>(index));
    }
    p.ramps_.emplace_back(r.name, std::move(ramp));
  }
  return p;
}

Palette Palette::Load(const std::string& relativePath) {
  return FromRecipe(LoadRecipe<PaletteRecipe>(relativePath), DataPath(relativePath));
}

// Starts at 1, so slot 0 cannot be found by its own name, and callers can treat every result above
// 0 as a visible entry's slot.
int Palette::Find(std::string_view name) const {
  for (int i = 1; i < SIZE; ++i) {
    if (names_[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& Palette::NameOf(int index) const {
  static const std::string NONE;
  return IsEntry(index) ? names_[static_cast<size_t>(index)] : NONE;
}

// The reference points into this palette and must not outlive it. A missing name gives a shared
// empty ramp, so use HasRamp where a miss has to be noticed.
const Ramp& Palette::GetRamp(std::string_view name) const {
  static const Ramp NONE;
  for (const auto& [n, ramp] : ramps_) {
    if (n == name) return ramp;
  }
  return NONE;
}

bool Palette::HasRamp(std::string_view name) const {
  for (const auto& entry : ramps_) {
    if (entry.first == name) return true;
  }
  return false;
}

std::array<uint8_t, 4> Palette::ToBytes(Color c) {
  // Clamping comes first because a value outside 0 to 255 would not fit the byte: 1.5 becomes 255,
  // and 0.2 becomes 51.
  auto byte = [](float v) { return static_cast<uint8_t>(math::RoundToInt(math::Clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace grondel::art
