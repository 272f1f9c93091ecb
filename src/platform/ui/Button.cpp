#include "platform/ui/Button.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void Button::Describe(TypeBuilder<Button>& t) {
  t.Base<Selectable>();
  t.Field("clickTarget", &Button::clickTarget).Field("clickOperation", &Button::clickOperation);
}
GRONDEL_REGISTER_COMPONENT(Button);

void Button::OnRelease(Vec2 /*screen*/, bool inside) {
  if (inside && interactable) Click();
}

void Button::Click() {
  onClick.Invoke();
  if (Entity* target = clickTarget.Get(); target && !clickOperation.empty()) {
    bool called = false;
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

}  // namespace grondel
