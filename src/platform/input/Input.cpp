#include "platform/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"

namespace grondel {
namespace {

/// Window points to picture pixels (bottom-left origin); without a device the window is the picture.
Vec2 WindowToScreen(float x, float y) {
  if (RenderDevice* d = RenderDevice::Current()) return d->WindowToScreen(x, y);
  return {x, static_cast<float>(Screen::Height()) - y};
}

InputSystem* Current() { return Engine::Exists() ? Engine::Get().GetSystem<InputSystem>() : nullptr; }

}  // namespace

InputSystem::InputSystem() { queued_.reserve(32); }

void InputSystem::SetLive(bool live) {
  live_ = live;
  if (live_) gamepads_.Start();
}

void InputSystem::SetScript(InputScript script) {
  script_ = std::move(script);
  nextScripted_ = 0;
  // Positions taken on another screen size are scaled to this one.
  if (script_.screenWidth > 0 && script_.screenHeight > 0 &&
      (script_.screenWidth != Screen::Width() || script_.screenHeight != Screen::Height())) {
    // A script made at 400 x 300 and played at 800 x 600 gives sx 2 and sy 1.5, so (100, 100)
    // becomes (200, 150).
    const float sx = static_cast<float>(Screen::Width()) / script_.screenWidth;
    const float sy = static_cast<float>(Screen::Height()) / script_.screenHeight;
    for (ScriptedInputEvent& e : script_.events) e.event.position = {e.event.position.x * sx, e.event.position.y * sy};
  }
}

void InputSystem::BeginFrame() {
  // Counted first, so Frame() is 0 during the first call and the events applied below carry this
  // frame's number.
  ++frame_;
  // Last frame's news become old: ended touches leave, the others stand still until they move.
  size_t kept = 0;
  // Compacts in place: `kept` never passes i, so no unread touch is overwritten. startPositions_
  // moves along, as Apply uses a touch's index for both arrays.
  for (size_t i = 0; i < touchCount_; ++i) {
    Touch t = touches_[i];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    touches_[kept] = t;
    startPositions_[kept] = t.position;
    ++kept;
  }
  touchCount_ = kept;
  // Runs after the ageing loop, which would otherwise drop these touches before a frame saw them
  // end. A tap within frame 5 shows Began in 5, Ended in 6 and is gone in 7.
  for (size_t i = 0; i < pendingEndCount_; ++i) {
    if (Touch* t = FindTouch(pendingEnds_[i])) t->phase = TouchPhase::Ended;
  }
  pendingEndCount_ = 0;
  down_.fill(false);
  up_.fill(false);
  anyDown_ = false;

  // Events held over from the last frame come first, then the window's, then the script's.
  const size_t queued = queued_.size();
  // Bounded by the size at the start: a touch put back by Apply lands behind `queued` and waits
  // for the next frame instead of looping here.
  for (size_t i = 0; i < queued; ++i) {
    const InputEvent e = queued_[i];  // Apply may queue more
    Apply(e);
  }
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(queued));
  if (live_) PollWindow();
  // Events must be sorted by frame, as the loop stops at the first later one. One whose frame has
  // already passed is applied now.
  while (nextScripted_ < script_.events.size() && script_.events[nextScripted_].frame <= Frame()) {
    Apply(script_.events[nextScripted_].event);
    ++nextScripted_;
  }
}

Touch* InputSystem::FindTouch(int id) {
  for (size_t i = 0; i < touchCount_; ++i) {
    if (touches_[i].fingerId == id) return &touches_[i];
  }
  return nullptr;
}

void InputSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (Engine::Exists()) Engine::Get().SendApplicationPause(paused);
}

void InputSystem::Apply(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::TouchDown) {
    // Lifted and put down again within one frame: this frame sees the end, the next one the new touch.
    if (const Touch* t = FindTouch(e.touchId); t && t->phase == TouchPhase::Ended) {
      queued_.push_back(e);
      return;
    }
  }
  if (record_) record_->push_back({Frame(), e});
  switch (e.kind) {
    case InputEvent::Kind::KeyDown: {
      const size_t k = Index(e.key);
      if (k == 0) return;
      if (!held_[k]) ++heldCount_;
      held_[k] = true;
      down_[k] = true;
      anyDown_ = true;
      return;
    }
    case InputEvent::Kind::KeyUp: {
      const size_t k = Index(e.key);
      if (k == 0 || !held_[k]) return;
      --heldCount_;
      held_[k] = false;
      up_[k] = true;
      return;
    }
    case InputEvent::Kind::TouchDown: {
      if (Touch* t = FindTouch(e.touchId)) {
        // A second down without an up: the finger moved there.
        t->position = e.position;
        t->deltaPosition = e.position - startPositions_[static_cast<size_t>(t - touches_.data())];
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return;
      }
      if (touchCount_ == MAX_TOUCHES) return;
      touches_[touchCount_] = {e.touchId, TouchPhase::Began, e.position, {}};
      startPositions_[touchCount_] = e.position;
      ++touchCount_;
      ++touchesBegun_;
      return;
    }
    case InputEvent::Kind::TouchMove: {
      Touch* t = FindTouch(e.touchId);
      if (!t || t->phase == TouchPhase::Ended) return;
      t->position = e.position;
      t->deltaPosition = e.position - startPositions_[static_cast<size_t>(t - touches_.data())];
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      return;
    }
    case InputEvent::Kind::TouchUp: {
      Touch* t = FindTouch(e.touchId);
      if (!t || t->phase == TouchPhase::Ended) return;
      t->position = e.position;
      t->deltaPosition = e.position - startPositions_[static_cast<size_t>(t - touches_.data())];
      if (t->phase == TouchPhase::Began) {
        // Began and ended in one frame: let this frame see it begin.
        if (pendingEndCount_ < MAX_TOUCHES) pendingEnds_[pendingEndCount_++] = e.touchId;
      } else {
        t->phase = TouchPhase::Ended;
      }
      return;
    }
    case InputEvent::Kind::Pause: SetPaused(true); return;
    case InputEvent::Kind::Resume: SetPaused(false); return;
    case InputEvent::Kind::Quit: Application::Quit(); return;
    case InputEvent::Kind::Resize:
      if (RenderDevice* d = RenderDevice::Current()) {
        d->Resize(e.width, e.height);
      } else {
        Screen::SetSize(e.width, e.height);
      }
      return;
  }
}

void InputSystem::PollWindow() {
  SDL_Event ev;
  const auto apply = [this](const InputEvent& e) { Apply(e); };
  while (SDL_PollEvent(&ev)) {
    if (gamepads_.Handle(ev, apply)) continue;
    switch (ev.type) {
      case SDL_QUIT: Apply(InputEvent::Quit()); break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat) {
          const Key k = KeyFromSdl(ev.key.keysym.sym);
          if (k != Key::None) Apply(InputEvent::KeyDown(k));
        }
        break;
      case SDL_KEYUP: {
        const Key k = KeyFromSdl(ev.key.keysym.sym);
        if (k != Key::None) Apply(InputEvent::KeyUp(k));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
          mouseDown_ = true;
          Apply(InputEvent::TouchDown(0, WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y))));
        }
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
          Apply(InputEvent::TouchMove(0, WindowToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y))));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          Apply(InputEvent::TouchUp(0, WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y))));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Fingers get the smallest free id from 1; the mouse is 0.
        int id = -1;
        for (size_t i = 1; i < MAX_TOUCHES; ++i) {
          if (fingers_[i] == static_cast<long long>(ev.tfinger.fingerId) + 1) id = static_cast<int>(i);
        }
        if (id < 0 && ev.type == SDL_FINGERDOWN) {
          for (size_t i = 1; i < MAX_TOUCHES && id < 0; ++i) {
            if (fingers_[i] == 0) {
              fingers_[i] = static_cast<long long>(ev.tfinger.fingerId) + 1;
              id = static_cast<int>(i);
            }
          }
        }
        if (id < 0) break;
        int ww = Screen::Width(), wh = Screen::Height();
        if (SDL_Window* w = SDL_GetWindowFromID(ev.tfinger.windowID)) SDL_GetWindowSize(w, &ww, &wh);
        const Vec2 p = WindowToScreen(ev.tfinger.x * ww, ev.tfinger.y * wh);
        if (ev.type == SDL_FINGERDOWN) {
          Apply(InputEvent::TouchDown(id, p));
        } else if (ev.type == SDL_FINGERMOTION) {
          Apply(InputEvent::TouchMove(id, p));
        } else {
          Apply(InputEvent::TouchUp(id, p));
          fingers_[static_cast<size_t>(id)] = 0;
        }
        break;
      }
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          // HIDDEN and SHOWN: also a browser tab going to the background and back (visibilitychange).
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST: if (!paused_) Apply(InputEvent::Pause()); break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED: if (paused_) Apply(InputEvent::Resume()); break;
          default: break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: if (!paused_) Apply(InputEvent::Pause()); break;
      case SDL_APP_DIDENTERFOREGROUND: if (paused_) Apply(InputEvent::Resume()); break;
      default: break;
    }
  }
}

int Input::TouchCount() {
  InputSystem* s = Current();
  return s ? static_cast<int>(s->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* s = Current();
  // A bad index or a missing system gives a default Touch, which reads as touch 0 in phase Began,
  // so loops must stay below TouchCount.
  if (!s || index < 0 || index >= static_cast<int>(s->Touches().size())) return {};
  return s->Touches()[static_cast<size_t>(index)];
}

std::span<const Touch> Input::Touches() {
  InputSystem* s = Current();
  // The span views the system's own array, which the next BeginFrame rewrites; copy touches to
  // keep them.
  return s ? s->Touches() : std::span<const Touch>();
}

bool Input::GetKey(Key key) {
  InputSystem* s = Current();
  return s && s->GetKey(key);
}
bool Input::GetKeyDown(Key key) {
  InputSystem* s = Current();
  return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
  InputSystem* s = Current();
  return s && s->GetKeyUp(key);
}
bool Input::AnyKey() {
  InputSystem* s = Current();
  return s && s->AnyKey();
}
bool Input::AnyKeyDown() {
  InputSystem* s = Current();
  return s && s->AnyKeyDown();
}
int Input::ScreenWidth() { return Screen::Width(); }
int Input::ScreenHeight() { return Screen::Height(); }
bool Input::IsPaused() {
  InputSystem* s = Current();
  return s && s->IsPaused();
}

}  // namespace grondel
