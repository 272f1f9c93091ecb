#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace grondel {

float Time::DeltaTime() {
  const auto& k = Engine::Get().GetClock();
  return k.inPhysicsStep ? FIXED_DELTA_TIME : k.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Get().GetClock().unscaledDeltaTime; }
double Time::Now() {
  const auto& k = Engine::Get().GetClock();
  return k.inPhysicsStep ? k.fixedTime : k.time;
}
double Time::UnscaledNow() { return Engine::Get().GetClock().unscaledTime; }
float Time::TimeScale() { return Engine::Get().GetClock().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Get().GetClock().timeScale = std::max(0.0f, scale); }
long Time::FrameCount() { return Engine::Get().GetClock().frameCount; }

int Application::TargetFrameRate() { return Engine::Get().GetSettings().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Get().GetSettings().targetFrameRate = fps; }
void Application::SetResolutionCap(int width, int height) {
  auto& s = Engine::Get().GetSettings();
  s.resolutionCapWidth = width;
  s.resolutionCapHeight = height;
}
int Application::ResolutionCapWidth() { return Engine::Get().GetSettings().resolutionCapWidth; }
int Application::ResolutionCapHeight() { return Engine::Get().GetSettings().resolutionCapHeight; }
void Application::SetFullscreen(bool on) { Engine::Get().GetSettings().fullscreen = on; }
bool Application::IsFullscreen() { return Engine::Get().GetSettings().fullscreen; }
void Application::Quit() { Engine::Get().GetSettings().quitRequested = true; }
bool Application::IsQuitRequested() { return Engine::Get().GetSettings().quitRequested; }

}  // namespace grondel
