/*
 * Turns clicks of the button on the same entity into a stored on or off state, a matching sprite
 * and an event. OnCreate finds the image and subscribes to the button, and OnDestroy takes that
 * subscription back by its saved handle.
 */
#include "game/OptionToggleButton.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Ui.h"

namespace grondel {

void OptionToggleButton::Describe(TypeBuilder<OptionToggleButton>& t) {
  t.Field("onSprite", &OptionToggleButton::onSprite)
      .Field("offSprite", &OptionToggleButton::offSprite)
      .Field("toggled", &OptionToggleButton::toggled);
  t.Operation("OnClicked", &OptionToggleButton::OnClicked);
}
GRONDEL_REGISTER_COMPONENT(OptionToggleButton);

void OptionToggleButton::OnCreate() {
  image_ = GetComponent<Image>();
  if (Button* button = GetComponent<Button>()) clickSubscription_ = button->onClick.Subscribe(this, &OptionToggleButton::OnClicked);
}

void OptionToggleButton::OnDestroy() {
  if (Button* button = GetComponent<Button>()) button->onClick.Unsubscribe(clickSubscription_);
}

void OptionToggleButton::UpdateVisuals() {
  if (Image* image = image_.Get()) image->SetSprite(toggled ? onSprite : offSprite);
}

void OptionToggleButton::OnClicked() {
  toggled = !toggled;
  // The sprite and the field change before the event, so a handler that reads toggled already sees
  // the new state.
  UpdateVisuals();
  onToggle.Invoke(toggled);
}

}  // namespace grondel
