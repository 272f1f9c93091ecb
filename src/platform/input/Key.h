#pragma once

#include <string_view>

namespace grondel {

/// Keys the game can ask about. Names (for scripted input) are the enumerator names: "C", "Escape",
/// "Alpha1", "Space". A gamepad's buttons are keys too (`Pad...`, by their place on the pad of SDL's game
/// controller layout: A is the bottom face button, X the left one), so that "any key" includes them; its
/// left stick pushed past half way holds the pad's direction keys.
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PadA, PadB, PadX, PadY, PadLeftShoulder, PadRightShoulder, PadStart, PadBack,
  PadUp, PadDown, PadLeft, PadRight,
  Count,
};

/// "C" for Key::C; empty for Key::None or out-of-range values.
std::string_view KeyName(Key key);
/// Key::None when no key has that name.
Key KeyFromName(std::string_view name);
/// SDL key code to our key; Key::None for keys the game does not know.
Key KeyFromSdl(int sdlKeycode);
/// SDL game controller button to our key; Key::None for buttons the game does not know.
Key KeyFromSdlPadButton(int sdlButton);

}  // namespace grondel
