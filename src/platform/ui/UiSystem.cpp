#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/input/Input.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"

namespace grondel {

UiSystem::UiSystem() {
  // Input is read before the controls see it, and drawing outlives the overlay: both systems must come
  // before this one in the engine (systems run in the order they were added and go in reverse).
  Engine& engine = Engine::Get();
  engine.System<InputSystem>();
  engine.System<RenderSystem>().AddOverlay(*this);
  canvases_.reserve(16);
  drawList_.reserve(256);
  drawScales_.reserve(256);
  drawInput_.reserve(256);
  controls_.reserve(128);
}

UiSystem::~UiSystem() {
  if (Engine::Exists()) {
    if (RenderSystem* r = Engine::Get().GetSystem<RenderSystem>()) r->RemoveOverlay(*this);
  }
}

void UiSystem::AddCanvas(Canvas& canvas) { canvases_.push_back(&canvas); }

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::LayOut() {
  drawList_.clear();
  drawScales_.clear();
  drawInput_.clear();
  controls_.clear();
  // Canvases by sorting order; equal orders keep the order they were made in.
  // (An insertion sort: stable, in place, and the list is short and nearly always sorted already.)
  for (size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    size_t j = i;
    for (; j > 0 && canvases_[j - 1]->sortingOrder > c->sortingOrder; --j) canvases_[j] = canvases_[j - 1];
    canvases_[j] = c;
  }
  for (Canvas* canvas : canvases_) {
    if (!canvas->IsActiveAndEnabled()) continue;
    LayOutEntity(canvas->GetEntity(), canvas->ScreenRect(), UiTransform{}, canvas->ScaleFactor(), canvas->inputEnabled,
                 canvas->navigable);
  }
}

void UiSystem::LayOutEntity(Entity& entity, const Rect& parent, const UiTransform& parentFrame, float scale,
                            bool canvasInput, bool navigable) {
  Rect r = parent;
  UiTransform frame = parentFrame;
  for (const auto& c : entity.Components()) {
    if (auto* slider = dynamic_cast<Slider*>(c.get())) slider->UpdateVisuals();
  }
  UiRect* ui = entity.GetComponent<UiRect>();
  const bool isCanvas = entity.GetComponent<Canvas>() != nullptr;
  const Vec3 moved = isCanvas ? Vec3{} : entity.LocalPosition();
  // The entity's rotation turns its element and everything below it about its pivot (the centre of an
  // element without a UiRect).
  Vec2 pivot{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  if (!ui && !isCanvas) {
    r.x += moved.x * scale;
    r.y += moved.y * scale;
    pivot = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  if (ui && !isCanvas) {
    // Canvas units to pixels: the anchors are fractions, the offsets and sizes are scaled.
    const Vec2 aMin = ui->anchorMin, aMax = ui->anchorMax;
    const Rect p = parent;
    const Vec2 lo{p.x + p.width * aMin.x, p.y + p.height * aMin.y};
    const Vec2 hi{p.x + p.width * aMax.x, p.y + p.height * aMax.y};
    const Vec2 size{hi.x - lo.x + ui->sizeDelta.x * scale, hi.y - lo.y + ui->sizeDelta.y * scale};
    const Vec2 at{lo.x + (hi.x - lo.x) * ui->pivot.x + (ui->anchoredPosition.x + moved.x) * scale,
                  lo.y + (hi.y - lo.y) * ui->pivot.y + (ui->anchoredPosition.y + moved.y) * scale};
    const Vec3 s = entity.LocalScale();
    const Vec2 sized{size.x * s.x, size.y * s.y};
    r = {at.x - sized.x * ui->pivot.x, at.y - sized.y * ui->pivot.y, sized.x, sized.y};
    pivot = at;
    ui->screenRect_ = r;
  } else if (ui) {
    ui->screenRect_ = r;
  }
  if (!isCanvas && entity.LocalRotation() != 0.0f) frame = frame.TurnedAbout(pivot, entity.LocalRotation());
  for (const auto& c : entity.Components()) {
    if (!c->IsEnabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      g->rect_ = r;
      g->frame_ = frame;
      drawList_.push_back(g);
      drawScales_.push_back(scale);
      drawInput_.push_back(canvasInput);
    } else if (auto* s = dynamic_cast<Selectable*>(c.get())) {
      s->rect_ = r;
      s->frame_ = frame;
      s->canvasInput_ = canvasInput;
      s->canvasNavigable_ = navigable;
      controls_.push_back(s);
    }
  }
  for (Entity* child : entity.Children()) {
    // A canvas inside another is laid out on its own.
    if (child->IsActiveSelf() && !child->GetComponent<Canvas>()) LayOutEntity(*child, r, frame, scale, canvasInput, navigable);
  }
}

Graphic* UiSystem::TopGraphic(Vec2 screen) {
  for (size_t i = drawList_.size(); i-- > 0;) {
    Graphic* g = drawList_[i];
    if (!drawInput_[i] || !g->raycastTarget) continue;
    if (g->Contains(screen)) return g;
  }
  return nullptr;
}

Selectable* UiSystem::HitTest(Vec2 screen) {
  Graphic* g = TopGraphic(screen);
  if (!g) return nullptr;
  for (Entity* e = &g->GetEntity(); e; e = e->Parent()) {
    for (const auto& c : e->Components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      if (s && s->IsEnabled()) return s->interactable && s->canvasInput_ ? s : nullptr;
    }
    if (e->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UiSystem::BeginFrame() {
  LayOut();
  const std::span<const Touch> touches = Input::Touches();
  // Presses whose touch is gone (or whose control is) end without a click.
  for (Press& p : presses_) {
    if (p.touchId < 0) continue;
    const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.touchId; });
    Selectable* s = p.control.Get();
    if (!present || !s) {
      if (s) {
        s->pressedBy_ = -1;
        s->pointerInside_ = false;
        s->ApplyLook();
      }
      p = {};
    }
  }
  for (const Touch& t : touches) {
    Press* press = nullptr;
    for (Press& p : presses_) {
      if (p.touchId == t.fingerId) press = &p;
    }
    if (t.phase == TouchPhase::Began) {
      if (press) continue;
      Selectable* s = HitTest(t.position);
      if (!s || s->pressedBy_ >= 0) continue;
      for (Press& p : presses_) {
        if (p.touchId >= 0) continue;
        p.touchId = t.fingerId;
        p.control = s;
        s->pressedBy_ = t.fingerId;
        s->pointerInside_ = true;
        s->ApplyLook();
        s->OnPress(t.position);
        break;
      }
      continue;
    }
    if (!press) continue;
    Selectable* s = press->control.Get();
    if (!s) continue;
    s->pointerInside_ = s->Contains(t.position);
    if (t.phase == TouchPhase::Moved) s->OnDrag(t.position);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      const bool inside = t.phase == TouchPhase::Ended && s->pointerInside_ && s->canvasInput_ &&
                          s->IsActiveAndEnabled();
      s->pressedBy_ = -1;
      s->pointerInside_ = false;
      s->ApplyLook();
      *press = {};
      s->OnRelease(t.position, inside);
    }
  }
  navigation_.Step(*this, controls_);
}

void UiSystem::DrawOverlay(RenderContext& context) {
  // Laid out again: the frame's steps may have moved, shown or hidden elements since the input.
  LayOut();
  for (Selectable* s : controls_) s->ApplyLook();
  for (size_t i = 0; i < drawList_.size(); ++i) {
    Graphic* g = drawList_[i];
    if (g->IsActiveAndEnabled()) g->Draw(context, drawScales_[i]);
  }
  navigation_.Draw(context, Screen::Height());
}

}  // namespace grondel
