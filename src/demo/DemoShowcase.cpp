/*
 * Animates the demo scenes through frame steps and a few one-time setups. The hills keep a sliding
 * window of column heights and rebuild their mesh from it before each draw, while the drifter, the
 * bob and the progress image work from elapsed time. The palette cycler makes a private texture on
 * creation, which NextColours repaints later. The sky slider passes its value to a global shader
 * colour, and the status label turns the render system's figures into text.
 */
#include "demo/DemoShowcase.h"

#include <cmath>
#include <cstdio>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"

namespace grondel {

// ---- DemoHills ----

void DemoHills::Describe(TypeBuilder<DemoHills>& t) {
  t.Field("material", &DemoHills::material)
      .Field("columns", &DemoHills::columns)
      .Field("columnWidth", &DemoHills::columnWidth, 0.01f, 100000.0f)
      .Field("bottom", &DemoHills::bottom)
      .Field("minHeight", &DemoHills::minHeight)
      .Field("maxHeight", &DemoHills::maxHeight)
      .Field("speed", &DemoHills::speed)
      .Field("sortingOrder", &DemoHills::sortingOrder);
}
GRONDEL_REGISTER_COMPONENT(DemoHills);

void DemoHills::OnSetup() {
  columns = std::max(1, columns);
  // One column more than asked for covers the gap that scrolling opens on the right: 91 columns of
  // width 4 reach 364 units, and offset_ takes away less than 4.
  heights_.resize(static_cast<size_t>(columns) + 1);
  // The walk starts midway, at -25 with the defaults, and moves by up to 4 a column within the
  // limits. walk_ keeps its fraction while the stored height is rounded, so small steps are not
  // lost.
  walk_ = (minHeight + maxHeight) * 0.5f;
  for (float& h : heights_) {
    walk_ = std::clamp(walk_ + Random::Range(-4.0f, 4.0f), minHeight, maxHeight);
    h = std::round(walk_);
  }
  const size_t n = heights_.size();
  vertices_.resize(n * 4);
  colours_.resize(n * 4);
  indices_.resize(n * 6);
  for (size_t i = 0; i < n; ++i) {
    const int v = static_cast<int>(i * 4);
    // Two triangles share the diagonal from corner 0 to corner 2, so Rebuild has to write the
    // corners in this order: bottom left, bottom right, top right, top left.
    const int q[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    for (int k = 0; k < 6; ++k) indices_[i * 6 + static_cast<size_t>(k)] = q[k];
    // Lighter at the top of each column, darker at the foot.
    colours_[i * 4] = colours_[i * 4 + 1] = {0.72f, 0.72f, 0.72f, 1};
    colours_[i * 4 + 2] = colours_[i * 4 + 3] = Color::White();
  }
  mesh_.MarkDynamic();
  mesh_.SetColors(colours_);
  mesh_.SetTriangles(indices_);
  Rebuild();
}

void DemoHills::Rebuild() {
  const Vec3 origin = GetEntity().Position();
  for (size_t i = 0; i < heights_.size(); ++i) {
    const float x0 = origin.x + static_cast<float>(i) * columnWidth - offset_, x1 = x0 + columnWidth;
    const float top = heights_[i];
    vertices_[i * 4] = {x0, bottom, 0};
    vertices_[i * 4 + 1] = {x1, bottom, 0};
    vertices_[i * 4 + 2] = {x1, top, 0};
    vertices_[i * 4 + 3] = {x0, top, 0};
  }
  mesh_.SetVertices(vertices_);
}

void DemoHills::FrameStep() {
  if (heights_.empty()) return;
  offset_ += speed * Time::DeltaTime();
  // A column that has left on the left comes back on the right with a new height.
  while (offset_ >= columnWidth) {
    // Taking off one width keeps the remainder, so the scroll stays even: at width 4 an offset of
    // 9.5 takes two turns and leaves 1.5. The loop needs a columnWidth above zero to end.
    offset_ -= columnWidth;
    for (size_t i = 0; i + 1 < heights_.size(); ++i) heights_[i] = heights_[i + 1];
    walk_ = std::clamp(walk_ + Random::Range(-4.0f, 4.0f), minHeight, maxHeight);
    heights_.back() = std::round(walk_);
  }
  Rebuild();
  // The vertices already hold the entity's x, and their heights are absolute, so only z is passed
  // on; giving x here would add it twice.
  Graphics::DrawMesh(mesh_, {0, 0, GetEntity().Position().z}, material, sortingOrder);
}

// ---- DemoTiler ----

void DemoTiler::Describe(TypeBuilder<DemoTiler>& t) {
  t.Field("sprite", &DemoTiler::sprite)
      .Field("count", &DemoTiler::count)
      .Field("step", &DemoTiler::step)
      .Field("sortingOrder", &DemoTiler::sortingOrder);
}
GRONDEL_REGISTER_COMPONENT(DemoTiler);

void DemoTiler::OnCreate() {
  Engine& engine = GetEntity().GetEngine();
  for (int i = 0; i < count; ++i) {
    Entity* tile = engine.CreateEntity("Tile", &GetEntity());
    tile->SetLocalPosition({static_cast<float>(i) * step, 0, 0});
    auto* r = tile->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->sortingOrder = sortingOrder;
  }
}

// ---- DemoDrifter, DemoBob ----

void DemoDrifter::Describe(TypeBuilder<DemoDrifter>& t) {
  t.Field("speed", &DemoDrifter::speed).Field("minX", &DemoDrifter::minX).Field("maxX", &DemoDrifter::maxX);
}
GRONDEL_REGISTER_COMPONENT(DemoDrifter);

void DemoDrifter::FrameStep() {
  Vec3 p = GetEntity().LocalPosition();
  p.x -= speed * Time::DeltaTime();
  // Adding the whole span keeps the overshoot: with the defaults -200.1 becomes 199.9.
  if (p.x < minX) p.x += maxX - minX;
  GetEntity().SetLocalPosition(p);
}

void DemoBob::Describe(TypeBuilder<DemoBob>& t) { t.Field("height", &DemoBob::height).Field("period", &DemoBob::period); }
GRONDEL_REGISTER_COMPONENT(DemoBob);

void DemoBob::OnSetup() { start_ = GetEntity().LocalPosition(); }

void DemoBob::FrameStep() {
  time_ += Time::DeltaTime();
  // The cosine below turns one period into a lift from 0 to height and back; with height 2 it
  // reaches 2 at half time. A period of zero or less holds the lift at 0.
  const float phase = period > 0.0f ? time_ / period : 0.0f;
  // Whole units only: pixel art stays on its grid.
  const float dy = std::round(height * (0.5f - 0.5f * std::cos(phase * 2.0f * math::PI)));
  // Measured from start_ and not from the current position, so the lifts do not add up.
  GetEntity().SetLocalPosition({start_.x, start_.y + dy, start_.z});
}

// ---- DemoPaletteCycler ----

void DemoPaletteCycler::Describe(TypeBuilder<DemoPaletteCycler>& t) {
  t.Field("palette", &DemoPaletteCycler::palette);
  t.Operation("NextColours", &DemoPaletteCycler::NextColours);
}
GRONDEL_REGISTER_COMPONENT(DemoPaletteCycler);

void DemoPaletteCycler::OnCreate() {
  auto* r = GetEntity().GetComponent<SpriteRenderer>();
  if (!r || !palette || !r->material) return;
  // Repainting this copy leaves the given palette as it was, and the copied material keeps the new
  // texture off the material the renderer had before.
  own_ = Texture::Copy(*palette);
  auto material = Material::Copy(*r->material);
  material->SetTexture("_PaletteTex", own_.get());
  r->SetMaterial(std::move(material));
}

void DemoPaletteCycler::NextColours() {
  if (!own_) return;
  static constexpr Color32 TUNICS[] = {{64, 112, 176, 255}, {176, 48, 56, 255}, {60, 150, 80, 255}, {120, 70, 160, 255}};
  static constexpr Color32 HAIRS[] = {{196, 92, 38, 255}, {240, 210, 110, 255}, {40, 32, 30, 255}, {230, 230, 230, 255}};
  // step_ goes up before it is used, so the first call picks the second tunic and hair; the first
  // pair comes with the fourth call.
  step_ = (step_ + 1) % 4;
  // Tunic is entry 4, hair entry 3: row 7 (the top) of the 8 × 8 palette.
  own_->SetPixel32(4, 7, TUNICS[step_]);
  own_->SetPixel32(3, 7, HAIRS[step_]);
  own_->Apply();
}

// ---- DemoSkySlider, DemoProgress, DemoStatusLabel ----

void DemoSkySlider::Describe(TypeBuilder<DemoSkySlider>&) {}
GRONDEL_REGISTER_COMPONENT(DemoSkySlider);

void DemoSkySlider::OnSetup() {
  auto* slider = GetEntity().GetComponent<Slider>();
  if (!slider) return;
  auto apply = [](float v) { Shader::SetGlobalColor("_GLOBAL_SKY_COLOR", {v, v, v, 1}); };
  slider->onValueChanged.Subscribe(apply);
  // Applied once by hand, so that the sky matches the slider before anyone moves it.
  apply(slider->value);
}

void DemoProgress::Describe(TypeBuilder<DemoProgress>& t) { t.Field("seconds", &DemoProgress::seconds); }
GRONDEL_REGISTER_COMPONENT(DemoProgress);

void DemoProgress::FrameStep() {
  auto* image = GetEntity().GetComponent<Image>();
  if (!image || seconds <= 0.0f) return;
  // The remainder carries over: with 4 seconds, 3.99 plus 0.02 gives 0.01, so the fill stays below
  // 1. The check above keeps a zero out of fmod and the division.
  time_ = std::fmod(time_ + Time::DeltaTime(), seconds);
  image->fillAmount = time_ / seconds;
}

void DemoStatusLabel::Describe(TypeBuilder<DemoStatusLabel>&) {}
GRONDEL_REGISTER_COMPONENT(DemoStatusLabel);

void DemoStatusLabel::FrameStep() {
  time_ += Time::UnscaledDeltaTime();
  // shown_ starts at -1 so that the first frame passes at once; after that half a second has to go
  // by.
  if (shown_ >= 0.0f && time_ - shown_ < 0.5f) return;
  shown_ = time_;
  auto* text = GetEntity().GetComponent<Text>();
  RenderSystem* render = GetEntity().GetEngine().GetSystem<RenderSystem>();
  if (!text || !render) return;
  const auto& s = render->LastFrame();
  char buffer[128];
  std::snprintf(buffer, sizeof(buffer), "%.1f s\n<size=14>%d renderers, %d meshes, %d draw calls</size>",
                static_cast<double>(time_), s.renderers, s.meshes, s.drawCalls);
  text->SetText(buffer);
}

}  // namespace grondel
