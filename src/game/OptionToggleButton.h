#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace grondel {

class Image;
class Sprite;

/// A two-state switch on a button: each click flips it, shows the on or off sprite and tells the handlers
/// the new state (the main menu's sound and music switches).
class OptionToggleButton : public Component {
  GRONDEL_COMPONENT(OptionToggleButton)
 public:
  using OnToggleEvent = Event<bool>;

  Sprite* onSprite = nullptr;
  Sprite* offSprite = nullptr;
  OnToggleEvent onToggle;
  bool toggled = true;

  void OnCreate() override;
  void OnDestroy() override;

  /// Sets the state without telling anyone, subscribes the handler and shows the state.
  template <typename Handler>
  void Init(bool isToggled, Handler onToggleHandler) {
    toggled = isToggled;
    onToggle.Subscribe(std::move(onToggleHandler));
    UpdateVisuals();
  }
  void UpdateVisuals();
  void OnClicked();

 private:
  Ref<Image> image_;
  uint64_t clickSubscription_ = 0;
};

}  // namespace grondel
