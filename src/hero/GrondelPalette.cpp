/*
 * Gives the hero a private copy of the palette and recolours single entries of it. OnCreate makes
 * the copy and binds it to a copied material; until then, or without a designer palette, writes do
 * nothing and reads of the copy give the clear colour. Customizations reach their entries through
 * a mapping per type, while blood marks name their entry directly. SetPaletteColor only changes
 * the pixel, so whoever calls it must finish with Apply on the copy.
 */
#include "hero/GrondelPalette.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace grondel {

void GrondelPalette::BloodMark::Describe(TypeBuilder<BloodMark>& t) {
  t.Field("colorIndex", &BloodMark::colorIndex)
      .Field("minimumKills", &BloodMark::minimumKills)
      .Field("levels", &BloodMark::levels)
      .Field("minBlend", &BloodMark::minBlend)
      .Field("maxBlend", &BloodMark::maxBlend)
      .Field("color", &BloodMark::color)
      .Field("defaultColor", &BloodMark::defaultColor);
}

void GrondelPalette::Describe(TypeBuilder<GrondelPalette>& t) {
  t.Field("material", &GrondelPalette::material)
      .Field("palette", &GrondelPalette::palette)
      .Field("skinColorsMapping", &GrondelPalette::skinColorsMapping)
      .Field("hairColorsMapping", &GrondelPalette::hairColorsMapping)
      .Field("pantsColorsMapping", &GrondelPalette::pantsColorsMapping)
      .Field("weaponColorsMapping", &GrondelPalette::weaponColorsMapping)
      .Field("jewelryColorsMapping", &GrondelPalette::jewelryColorsMapping)
      .Field("bloodMarks", &GrondelPalette::bloodMarks);
}
GRONDEL_REGISTER_COMPONENT(GrondelPalette);

namespace {

int Column(int index) { return index % GrondelPalette::ROW; }
// Turns the row round, since entry 0 lies in the top row while texel rows count from the bottom.
// Entry 10 gives column 10 % 8 = 2 and row 7 - 10 / 8 = 6.
int Row(int index) { return GrondelPalette::ROW - 1 - index / GrondelPalette::ROW; }
// Guards the helpers above: a negative index or one from 64 up would give a texel outside the 8 by
// 8 block.
bool InPalette(int index) { return index >= 0 && index < GrondelPalette::ENTRIES; }

}  // namespace

void GrondelPalette::OnCreate() {
  auto* renderer = GetComponent<SpriteRenderer>();
  sr = renderer;
  if (!palette) return;
  paletteInstance = Texture::Copy(*palette);
  // The component's own material wins, then the renderer's shared one; with neither, a new
  // material is created from the named shader.
  const Material* source = material ? material : (renderer ? renderer->SharedMaterial() : nullptr);
  auto own = source ? Material::Copy(*source) : Material::Create("Sprite/Palette");
  // The palette copy already exists here, so without a renderer colours can still be written and
  // read back, just not drawn.
  if (!own || !renderer) return;
  own->SetTexture(ShaderProperty::PaletteTex(), paletteInstance.get());
  renderer->SetMaterial(std::move(own));
}

const std::vector<int>* GrondelPalette::GetColorsMapping(CustomizationType type) const {
  switch (type) {
    case CustomizationType::Skin: return &skinColorsMapping;
    case CustomizationType::Hair: return &hairColorsMapping;
    case CustomizationType::Pants: return &pantsColorsMapping;
    case CustomizationType::Weapon: return &weaponColorsMapping;
    case CustomizationType::Jewelry: return &jewelryColorsMapping;
  }
  return nullptr;
}

void GrondelPalette::SetPaletteColor(int index, Color color) {
  if (paletteInstance && InPalette(index)) paletteInstance->SetPixel(Column(index), Row(index), color);
}

Color GrondelPalette::GetPaletteColor(int index) const {
  return paletteInstance && InPalette(index) ? paletteInstance->GetPixel(Column(index), Row(index)) : Color::Clear();
}

Color GrondelPalette::GetDefaultPaletteColor(int index) const {
  return palette && InPalette(index) ? palette->GetPixel(Column(index), Row(index)) : Color::Clear();
}

void GrondelPalette::SetColors(const Customization* customization) {
  if (!customization || !paletteInstance) return;
  const std::vector<int>* mapping = GetColorsMapping(customization->type);
  if (!mapping) return;
  // The shorter list decides: with 5 colours and 3 mapped entries, the last 2 colours are ignored.
  // If a mapping names an entry twice, the later colour stays.
  const size_t count = std::min(customization->colors.size(), mapping->size());
  for (size_t i = 0; i < count; ++i) SetPaletteColor((*mapping)[i], customization->colors[i]);
  paletteInstance->Apply();
}

void GrondelPalette::GetColors(Customization& customization) const {
  const std::vector<int>* mapping = GetColorsMapping(customization.type);
  if (!mapping) return;
  const size_t count = std::min(customization.colors.size(), mapping->size());
  // Overwrites in place and never resizes, so the caller must set the type and size the colour
  // list beforehand.
  for (size_t i = 0; i < count; ++i) customization.colors[i] = GetPaletteColor((*mapping)[i]);
}

void GrondelPalette::SetDefaultColors(CustomizationType type) {
  const std::vector<int>* mapping = GetColorsMapping(type);
  if (!mapping || !paletteInstance) return;
  for (const int index : *mapping) SetPaletteColor(index, GetDefaultPaletteColor(index));
  paletteInstance->Apply();
}

void GrondelPalette::SetupBloodMarks() {
  bloodMarksIntensity = 0;
  // Takes the live colour, customization included, so call this after the colours are set. Calling
  // it while marks are stained would make the stain the new starting colour.
  for (BloodMark& mark : bloodMarks) mark.defaultColor = GetPaletteColor(mark.colorIndex);
}

void GrondelPalette::IncreaseBloodMarksIntensity() {
  ++bloodMarksIntensity;
  bool changed = false;
  for (const BloodMark& mark : bloodMarks) {
    const int d = bloodMarksIntensity - mark.minimumKills;
    // Below its minimum a mark has not started; past its last level it is skipped and keeps its
    // deepest stain.
    if (d < 0 || d > mark.levels) continue;
    // The added ones make the first step visible and the last one full, and keep the divisor above
    // zero when levels is 0. With minimumKills 1 and levels 5, kill 1 gives 1/6, kill 6 gives 6/6,
    // and kill 7 is skipped.
    const float t = static_cast<float>(d + 1) / static_cast<float>(mark.levels + 1);
    const float blend = math::Clamp01(mark.minBlend + (mark.maxBlend - mark.minBlend) * t);
    // Blends from the captured colour, not the current one, so the steps do not pile up on each
    // other.
    SetPaletteColor(mark.colorIndex, mark.defaultColor + (mark.color - mark.defaultColor) * blend);
    changed = true;
  }
  if (changed && paletteInstance) paletteInstance->Apply();
}

}  // namespace grondel
