#include "platform/app/Device.h"

#include <SDL2/SDL_platform.h>

namespace grondel {

bool Device::IsDesktop() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return false;
#else
  return true;
#endif
}

}  // namespace grondel
