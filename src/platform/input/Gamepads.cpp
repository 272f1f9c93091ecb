#include "platform/input/Gamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Key.h"

namespace grondel {
namespace {

constexpr std::array<Key, 4> STICK_KEYS{Key::PadUp, Key::PadDown, Key::PadLeft, Key::PadRight};

}  // namespace

Gamepads::~Gamepads() {
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Start() {
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("input: no gamepads (", SDL_GetError(), ")");
    return false;
  }
  started_ = true;
  // Pads plugged in before the start arrive as device-added events too.
  return true;
}

Gamepads::Pad* Gamepads::Find(int instanceId) {
  for (Pad& p : pads_) {
    if (p.instanceId == instanceId) return &p;
  }
  return nullptr;
}

void Gamepads::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning("input: cannot open the gamepad ", deviceIndex, " (", SDL_GetError(), ")");
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Find(id)) {
    SDL_GameControllerClose(controller);  // already open: SDL counts the second open; give it back
    return;
  }
  pads_.push_back({controller, id, {}});
  const char* name = SDL_GameControllerName(controller);
  Log::Info("input: gamepad \"", name ? name : "unnamed", "\" connected");
}

void Gamepads::Close(int instanceId, const std::function<void(const InputEvent&)>& emit) {
  Pad* p = Find(instanceId);
  if (!p) return;
  // What the pad held is let go: a button pressed when the cable came out must not stay held.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    if (p->buttons & (1u << b)) emit(InputEvent::KeyUp(KeyFromSdlPadButton(b)));
  }
  for (size_t d = 0; d < 4; ++d) {
    if (p->stick[d]) emit(InputEvent::KeyUp(STICK_KEYS[d]));
  }
  SDL_GameControllerClose(p->controller);
  Log::Info("input: gamepad disconnected");
  pads_.erase(pads_.begin() + (p - pads_.data()));
}

bool Gamepads::Handle(const SDL_Event& ev, const std::function<void(const InputEvent&)>& emit) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(ev.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(ev.cdevice.which, emit); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const Key k = KeyFromSdlPadButton(ev.cbutton.button);
      Pad* p = Find(ev.cbutton.which);
      if (k == Key::None || !p) return true;
      const unsigned bit = 1u << ev.cbutton.button;
      if (ev.type == SDL_CONTROLLERBUTTONDOWN) {
        p->buttons |= bit;
        emit(InputEvent::KeyDown(k));
      } else {
        p->buttons &= ~bit;
        emit(InputEvent::KeyUp(k));
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = Find(ev.caxis.which);
      if (!p || (ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)) return true;
      const float v = std::max(-1.0f, static_cast<float>(ev.caxis.value) / 32767.0f);
      // SDL's y axis grows downwards.
      const bool x = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
      const size_t negative = x ? 2 : 0, positive = x ? 3 : 1;
      for (const size_t d : {negative, positive}) {
        const float along = d == negative ? -v : v;
        const bool held = p->stick[d] ? along > STICK_RELEASE : along > STICK_PRESS;
        if (held != p->stick[d]) {
          p->stick[d] = held;
          emit(held ? InputEvent::KeyDown(STICK_KEYS[d]) : InputEvent::KeyUp(STICK_KEYS[d]));
        }
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace grondel
