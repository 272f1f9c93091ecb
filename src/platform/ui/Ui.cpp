#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace grondel {

// ---- Canvas ----

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("inputEnabled", &Canvas::inputEnabled)
      .Field("navigable", &Canvas::navigable)
      .Field("worldSpace", &Canvas::worldSpace);
}
GRONDEL_REGISTER_COMPONENT(Canvas);

// UiSystem keeps a bare pointer to the canvas, so this must be paired with the removal in
// OnDestroy.
void Canvas::OnCreate() { GetEntity().GetEngine().System<UiSystem>().AddCanvas(*this); }

void Canvas::OnDestroy() {
  // The system may already be gone when the canvas is destroyed; then there is no list to leave.
  if (UiSystem* ui = GetEntity().GetEngine().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

float Canvas::ScaleFactor() const {
  if (worldSpace) {
    const Camera* camera = Camera::Main();
    // Only the x scale counts, for heights as well, so a world canvas keeps its proportions even
    // on an unevenly scaled entity.
    return camera ? camera->PixelsPerUnit() * GetEntity().LossyScale().x : 1.0f;
  }
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms treats doubling and halving as equal steps. With a 1280x720 reference on a
  // 2560x720 screen, byWidth is 1 and byHeight 0, so a match of 0.5 gives 2^0.5, about 1.41, not
  // the plain average 1.5.
  const float byWidth = std::log2(w / referenceResolution.x), byHeight = std::log2(h / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

Rect Canvas::ScreenRect() const {
  if (worldSpace) {
    const Camera* camera = Camera::Main();
    if (!camera) return {};
    const Vec3 centre = camera->WorldToScreenPoint(GetEntity().Position());
    const float k = ScaleFactor();
    const float w = referenceResolution.x * k, h = referenceResolution.y * k;
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  }
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// ---- UiRect ----

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("sizeDelta", &UiRect::sizeDelta)
      .Field("pivot", &UiRect::pivot);
}
GRONDEL_REGISTER_COMPONENT(UiRect);

// UiSystem::LayOutEntity does the same sums itself, with the canvas scale and the entity's
// position and scale added, so a change to the rule belongs in both places.
Rect UiRect::Layout(const Rect& p) const {
  const Vec2 aMin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
  const Vec2 aMax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
  // With anchors 0 and 1 across a 200-wide parent and sizeDelta.x of -20, the width is 180; a
  // pivot of 0.5 then leaves 10 free on each side.
  const Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  // The pivot sits at the anchors' point of the same fractions, moved by the anchored position.
  const Vec2 at{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

// ---- UiTransform ----

UiTransform UiTransform::TurnedAbout(Vec2 pivot, float degrees) const {
  const float r = degrees * math::DEG2RAD;
  const float c = std::cos(r), sn = std::sin(r);
  // The turn about the pivot: p -> R (p - pivot) + pivot, then this frame.
  const Vec2 t{pivot.x - (c * pivot.x - sn * pivot.y), pivot.y - (sn * pivot.x + c * pivot.y)};
  UiTransform out;
  out.cos = cos * c - sin * sn;
  out.sin = sin * c + cos * sn;
  // The shift is a point of the old frame, so it goes through the old turn and offset. From the
  // identity, 90 degrees about (10, 0) gives t = (10, -10), and the new frame maps (10, 0) back to
  // itself.
  out.offset = ToScreen(t);
  return out;
}

// ---- Graphic and Image ----

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("material", &Graphic::material).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Describe(TypeBuilder<Image>& t) {
  t.Base<Graphic>();
  t.Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("sliceScale", &Image::sliceScale);
}
GRONDEL_REGISTER_COMPONENT(Image);

void Image::Draw(RenderContext& context, float scale) {
  const float screenH = static_cast<float>(context.Device().Height());
  auto quad = [&](Rect r, Rect uv) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (Vec2& p : corners) {
      // Turn first, flip after: the frame is defined with y up, and flipping first would reverse
      // the direction of the turn.
      p = frame_.ToScreen(p);
      p.y = screenH - p.y;  // the device counts rows from the top
    }
    context.DrawScreenQuad(sprite ? &sprite->GetTexture() : nullptr, uv, corners, DrawColor(), material);
  };
  // A sliced image without a sprite or border falls through and is drawn as one stretched quad.
  if (type == Type::Sliced && sprite && sprite->HasBorder()) {
    // Nine pieces: the border keeps sliceScale canvas units per texel (shrunk together when the
    // rectangle is smaller than the frame), the rest stretches.
    const Rect t = sprite->TextureRect();
    const Sprite::Border& b = sprite->GetBorder();
    const float k = sliceScale * scale;
    float l = b.left * k, rr = b.right * k, bo = b.bottom * k, to = b.top * k;
    // Borders of 30 and 30 in a width of 40 shrink to about 20 each, leaving no middle column;
    // quad skips empty pieces. Width and height shrink independently.
    if (l + rr > rect_.width && l + rr > 0) {
      const float f = rect_.width / (l + rr);
      l *= f;
      rr *= f;
    }
    if (bo + to > rect_.height && bo + to > 0) {
      const float f = rect_.height / (bo + to);
      bo *= f;
      to *= f;
    }
    const float xs[4] = {rect_.x, rect_.x + l, rect_.x + rect_.width - rr, rect_.x + rect_.width};
    const float ys[4] = {rect_.y, rect_.y + bo, rect_.y + rect_.height - to, rect_.y + rect_.height};
    // The source cuts use the unscaled border, so a shrunken frame still shows its whole border.
    const float us[4] = {t.x, t.x + b.left, t.x + t.width - b.right, t.x + t.width};
    const float vs[4] = {t.y, t.y + b.bottom, t.y + t.height - b.top, t.y + t.height};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
      }
    }
    return;
  }
  Rect r = rect_;
  Rect uv = sprite ? sprite->TextureRect() : Rect(0, 0, 1, 1);
  // Fitting comes before filling, so fillAmount measures the fitted picture. A 32x16 sprite in a
  // 100x100 rectangle gets k = 3.125 and becomes 100x50, moved up by 25.
  if (preserveAspect && sprite && uv.width > 0 && uv.height > 0 && r.width > 0 && r.height > 0) {
    const float k = std::min(r.width / uv.width, r.height / uv.height);
    const float w = uv.width * k, h = uv.height * k;
    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  if (type == Type::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
      // Rectangle and source lose the same fraction, so the sprite is cropped, not squeezed. At f
      // = 0.25 a 200-wide image loses 150; with fillOrigin 1 its left edge moves by 150 to keep
      // the right part.
      const float cut = r.width * (1.0f - f), cutUv = uv.width * (1.0f - f);
      if (fillOrigin == 1) {
        r.x += cut;
        uv.x += cutUv;
      }
      r.width -= cut;
      uv.width -= cutUv;
    } else {
      const float cut = r.height * (1.0f - f), cutUv = uv.height * (1.0f - f);
      if (fillOrigin == 1) {
        r.y += cut;
        uv.y += cutUv;
      }
      r.height -= cut;
      uv.height -= cutUv;
    }
  }
  quad(r, uv);
}

// ---- Selectable, Button, Slider ----

void Selectable::Describe(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("pressedSprite", &Selectable::pressedSprite);
}

void Selectable::OnCreate() {
  if (!targetGraphic) targetGraphic = GetEntity().GetComponent<Graphic>();
}

Graphic* Selectable::Target() const { return targetGraphic.Get(); }

// Runs after press changes and again before every draw, so it must give the same result when
// repeated.
void Selectable::ApplyLook() {
  Graphic* g = Target();
  if (!g) return;
  const bool pressed = interactable && IsPressed();
  // The tint is replaced, never accumulated, and leaves the graphic's own color untouched.
  // Disabled wins over pressed.
  g->tint_ = !interactable ? disabledColor : pressed ? pressedColor : normalColor;
  auto* image = dynamic_cast<Image*>(g);
  if (!image || !pressedSprite) return;
  // The flag limits saving to the moment of change; a repeated call would otherwise save the
  // pressed sprite as the normal one.
  if (pressed && !showingPressedSprite_) {
    normalSprite_ = image->sprite;
    // Set directly because SetSprite would release the image's owned sprite, which normalSprite_
    // may still point to.
    image->sprite = pressedSprite;
    showingPressedSprite_ = true;
  } else if (!pressed && showingPressedSprite_) {
    // Someone may have changed the sprite while it was pressed; keep theirs then.
    if (image->sprite == pressedSprite) image->sprite = normalSprite_;
    showingPressedSprite_ = false;
  }
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Base<Selectable>();
  t.Field("clickTarget", &Button::clickTarget).Field("clickOperation", &Button::clickOperation);
}
GRONDEL_REGISTER_COMPONENT(Button);

void Button::OnRelease(Vec2 /*screen*/, bool inside) {
  // UiSystem passes inside as false for a cancelled touch. Interactable is checked again because
  // it can change during the press.
  if (inside && interactable) Click();
}

// Does not look at interactable, so a call from code works on a disabled button too.
void Button::Click() {
  onClick.Invoke();
  if (Entity* target = clickTarget.Get(); target && !clickOperation.empty()) {
    bool called = false;
    // Every component that has the operation is called, not just the first.
    for (const auto& c : target->Components()) {
      if (c->GetType().FindOperation(clickOperation)) {
        c->CallOperation(clickOperation);
        called = true;
      }
    }
    if (!called) {
      Log::ErrorOnce("ui.click." + clickOperation, "ui: button \"", GetEntity().Name(), "\": no operation \"",
                     clickOperation, "\" on \"", target->Name(), "\"");
    }
  }
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Base<Selectable>();
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
}
GRONDEL_REGISTER_COMPONENT(Slider);

float Slider::Clamp(float v) const {
  // The limits may be given in reverse, while std::clamp needs them in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::nearbyint(v);
  return v;
}

void Slider::SetValue(float v) {
  const float before = value;
  value = Clamp(v);
  // Compares the clamped value, so dragging on past an end stays silent. The value is stored
  // first, so handlers already read the new one.
  if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamp(v); }

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Reversed limits work as well: from 10 to 0, a value of 2.5 gives 0.75. The clamp covers a
  // value written directly to the public field.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnDrag(Vec2 screen) {
  if (!interactable || rect_.width <= 0.0f) return;
  const Vec2 p = frame_.FromScreen(screen);  // along the slider as it is turned
  // Moves arrive even when the finger has left the control, hence the clamp. At x = 150 on a
  // slider from 100 to 300, t is 0.25, which is 2.5 in a range of 0 to 10.
  const float t = std::clamp((p.x - rect_.x) / rect_.width, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

// LayOutEntity calls this before it reaches the children, so a fill or handle below the slider is
// placed by the new anchors in the same layout.
void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (Entity* fill = fillRect.Get()) {
    if (auto* r = fill->GetComponent<UiRect>()) {
      r->anchorMin.x = 0.0f;
      r->anchorMax.x = t;
    }
  }
  if (Entity* handle = handleRect.Get()) {
    if (auto* r = handle->GetComponent<UiRect>()) {
      // Equal anchors pin the handle to a point, so its width stays sizeDelta.x at any value.
      r->anchorMin.x = t;
      r->anchorMax.x = t;
    }
  }
}

}  // namespace grondel
