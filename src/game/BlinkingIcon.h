#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

class Image;

/// Switches its image on and off every `interval` seconds of scaled time, for as long as it lives.
class BlinkingIcon : public Component {
  GRONDEL_COMPONENT(BlinkingIcon)
 public:
  float interval = 0.3f;

  void OnSetup() override;
  void Toggle();

 private:
  Ref<Image> image_;
};

}  // namespace grondel
