#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace grondel {

/// A control that runs its click handlers when a touch that began on it ends on it while it is
/// interactable. From designer data it can also call a named operation on another entity.
class Button : public Selectable {
  GRONDEL_COMPONENT(Button)
 public:
  Event<> onClick;
  /// Designer binding: on a click, the operation `clickOperation` of the components of `clickTarget`.
  Ref<Entity> clickTarget;
  std::string clickOperation;

  void OnRelease(Vec2 screen, bool inside) override;
  /// What a click does (also callable from code and tests).
  void Click();
};

}  // namespace grondel
