#include "platform/ui/Selectable.h"

#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Image.h"

namespace grondel {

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

void Selectable::ApplyLook() {
  Graphic* g = Target();
  if (!g) return;
  const bool pressed = interactable && IsPressed();
  g->tint_ = !interactable ? disabledColor : pressed ? pressedColor : normalColor;
  auto* image = dynamic_cast<Image*>(g);
  if (!image || !pressedSprite) return;
  if (pressed && !showingPressedSprite_) {
    normalSprite_ = image->sprite;
    image->sprite = pressedSprite;
    showingPressedSprite_ = true;
  } else if (!pressed && showingPressedSprite_) {
    // Someone may have changed the sprite while it was pressed; keep theirs then.
    if (image->sprite == pressedSprite) image->sprite = normalSprite_;
    showingPressedSprite_ = false;
  }
}

}  // namespace grondel
