/*
 * Toggle schedules its own next call after each flip, so the one Invoke at set-up keeps the
 * blinking going.
 */
#include "game/BlinkingIcon.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"

namespace grondel {

void BlinkingIcon::Describe(TypeBuilder<BlinkingIcon>& t) {
  t.Field("interval", &BlinkingIcon::interval);
  // The same name is the string handed to Invoke.
  t.Operation("Toggle", &BlinkingIcon::Toggle);
}
GRONDEL_REGISTER_COMPONENT(BlinkingIcon);

void BlinkingIcon::OnSetup() {
  image_ = GetComponent<Image>();
  Invoke("Toggle", interval);
}

void BlinkingIcon::Toggle() {
  if (Image* image = image_.Get()) image->SetEnabled(!image->IsEnabled());
  Invoke("Toggle", interval);
}

}  // namespace grondel
