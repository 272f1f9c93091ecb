#include "platform/input/Key.h"

#include <SDL2/SDL.h>

#include <array>

namespace grondel {
namespace {

constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> NAMES{
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PadA", "PadB", "PadX", "PadY", "PadLeftShoulder", "PadRightShoulder", "PadStart", "PadBack",
    "PadUp", "PadDown", "PadLeft", "PadRight",
};

}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < NAMES.size() ? NAMES[i] : std::string_view();
}

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  // Starts at 1 because entry 0 belongs to Key::None.
  for (size_t i = 1; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) return static_cast<Key>(i);
  }
  return Key::None;
}

Key KeyFromSdl(int k) {
  // Letters, digits and F1 to F12 are each consecutive in SDL and in Key, so an offset is enough:
  // SDLK_c is 2 past SDLK_a, giving Key::C.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    // Phones deliver their back key as AC Back; the game treats it as Escape, as desktops do.
    case SDLK_AC_BACK: return Key::Escape;
    default: return Key::None;
  }
}

Key KeyFromSdlPadButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    default: return Key::None;
  }
}

}  // namespace grondel
