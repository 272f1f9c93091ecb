#include "platform/ui/UiNavigation.h"

#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/render/RenderContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace grondel {
namespace {

Vec2 Centre(const Selectable& s) {
  const Rect& r = s.ScreenRect();
  return s.ScreenFrame().ToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

bool Pressed(Key a, Key b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); }

/// The direction asked for in this frame (screen pixels, y up), or none.
Vec2 AskedDirection() {
  if (Pressed(Key::Up, Key::PadUp)) return {0.0f, 1.0f};
  if (Pressed(Key::Down, Key::PadDown)) return {0.0f, -1.0f};
  if (Pressed(Key::Left, Key::PadLeft)) return {-1.0f, 0.0f};
  if (Pressed(Key::Right, Key::PadRight)) return {1.0f, 0.0f};
  return {};
}

}  // namespace

bool UiNavigation::CanFocus(UiSystem& ui, Selectable& s) {
  if (!s.canvasNavigable_ || !s.canvasInput_ || !s.interactable || !s.IsActiveAndEnabled()) return false;
  if (!dynamic_cast<Button*>(&s) && !dynamic_cast<Slider*>(&s)) return false;
  // What a touch at its centre would press: the control itself, not what lies in front of it.
  return ui.HitTest(Centre(s)) == &s;
}

Selectable* UiNavigation::Nearest(UiSystem& ui, std::span<Selectable* const> controls, const Selectable& from,
                                  Vec2 direction) const {
  const Vec2 at = Centre(from);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : controls) {
    if (s == &from || !CanFocus(ui, *s)) continue;
    const Vec2 d = Centre(*s) - at;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1.0f) continue;  // not that way
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Straight ahead beats a little nearer but far to the side.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

Selectable* UiNavigation::FirstFocus(UiSystem& ui, std::span<Selectable* const> controls) {
  // The designer's first: the first control of the layout that can be focused (a dialog's controls hide
  // those behind it).
  for (Selectable* s : controls) {
    if (CanFocus(ui, *s)) return s;
  }
  return nullptr;
}

void UiNavigation::Step(UiSystem& ui, std::span<Selectable* const> controls) {
  if (Input::TouchCount() > 0) visible_ = false;
  Selectable* focus = focus_.Get();
  if (focus && !CanFocus(ui, *focus)) focus = nullptr;

  const Vec2 direction = AskedDirection();
  if (direction.x != 0.0f || direction.y != 0.0f) {
    if (!focus || !visible_) {
      if (!focus) focus = FirstFocus(ui, controls);
    } else if (auto* slider = dynamic_cast<Slider*>(focus); slider && direction.y == 0.0f) {
      slider->SetValue(slider->value + direction.x * (slider->maxValue - slider->minValue) * 0.1f);
    } else if (Selectable* next = Nearest(ui, controls, *focus, direction)) {
      focus = next;
    }
    visible_ = focus != nullptr;
  } else if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::PadA)) {
    if (focus && visible_) {
      if (auto* button = dynamic_cast<Button*>(focus)) button->Click();
    } else if ((focus = FirstFocus(ui, controls)) != nullptr) {
      visible_ = true;  // a press with no focus shown shows it first, so nothing is clicked unseen
    }
  }
  focus_ = focus;
  if (!focus) visible_ = false;
}

void UiNavigation::Draw(RenderContext& context, int screenHeight) const {
  const Selectable* s = Focused();
  if (!s || !s->IsActiveAndEnabled()) return;
  const Rect& r = s->ScreenRect();
  // Four gold bars around the control, a little outside it, in device pixels from the top-left.
  const float t = std::max(3.0f, std::round(static_cast<float>(screenHeight) / 180.0f));
  const float left = r.x - t * 1.5f, right = r.x + r.width + t * 1.5f;
  const float top = static_cast<float>(screenHeight) - (r.y + r.height) - t * 1.5f;
  const float bottom = static_cast<float>(screenHeight) - r.y + t * 1.5f;
  const Color gold{1.0f, 0.84f, 0.3f, 1.0f};
  const Rect bars[4] = {{left, top, right - left, t},
                        {left, bottom - t, right - left, t},
                        {left, top, t, bottom - top},
                        {right - t, top, t, bottom - top}};
  for (const Rect& b : bars) {
    const Vec2 corners[4] = {{b.x, b.y + b.height}, {b.x + b.width, b.y + b.height}, {b.x + b.width, b.y}, {b.x, b.y}};
    context.DrawScreenQuad(nullptr, {}, corners, gold);
  }
}

}  // namespace grondel
