#include "platform/render/RenderDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/Log.h"
#include "platform/files/ImageFile.h"
#include "platform/render/Screen.h"

namespace grondel {
namespace {

// Open devices, oldest first; the newest is the current one.
std::vector<RenderDevice*>& OpenDevices() {
  // These pointers own nothing: Open adds one after Create succeeds and the destructor takes it
  // out, so the list holds no dead device.
  static std::vector<RenderDevice*> devices;
  return devices;
}

std::string RendererName(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

}  // namespace

RenderDevice* RenderDevice::Current() { return OpenDevices().empty() ? nullptr : OpenDevices().back(); }

void RenderDevice::ReleaseTexture(const Texture& texture) {
  // Without a handle there is no device copy to free, so the search is skipped.
  if (!texture.DeviceHandle()) return;
  // The device that uploaded it frees it, whichever device is current.
  for (RenderDevice* d : OpenDevices()) {
    if (std::find(d->uploaded_.begin(), d->uploaded_.end(), &texture) != d->uploaded_.end()) {
      d->Forget(texture);
      return;
    }
  }
}

std::unique_ptr<RenderDevice> RenderDevice::Open(const RenderDeviceConfig& config, std::string& error) {
  // The constructor is private, which rules out std::make_unique. If Create fails, returning
  // destroys this object, and the destructor cleans up whatever had been opened by then.
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  if (!device->Create(config, error)) return nullptr;
  // The newest device is the current one; the one before comes back when it closes.
  OpenDevices().push_back(device.get());
  return device;
}

bool RenderDevice::Create(const RenderDeviceConfig& config, std::string& error) {
  config_ = config;
  config_.width = std::max(1, config.width);
  config_.height = std::max(1, config.height);
  if (config_.headless) {
    // Hidden window on the offscreen driver: no display is needed, and the accelerated renderer
    // still works through EGL.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = config_.headless ? std::string("cannot start the offscreen video driver: ") + SDL_GetError()
                             : std::string("no display available: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  Log::Info("render: video driver ", driver ? driver : "none");

  Uint32 windowFlags = config_.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (config_.fullscreen && !config_.headless) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // SDL_RENDER_DRIVER=software asks for the software renderer: the OpenGL window is then never made, so
  // that the GL driver (with LLVM, about 90 MB on Mesa) is not loaded at all.
  const char* driverHint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool softwareAsked = config_.forceSoftware || (driverHint && SDL_strcasecmp(driverHint, "software") == 0);
  if (!softwareAsked) {
    window_ = SDL_CreateWindow("Grondel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                               config_.height, windowFlags | SDL_WINDOW_OPENGL);
    if (window_) {
      // Keep the GL driver loaded for the life of the process: unloading and loading it again with each
      // device costs time, and the driver's own allocations would be reported as ours once it is gone.
      static const bool pinned [[maybe_unused]] = SDL_GL_LoadLibrary(nullptr) == 0;
      Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
      if (config_.vsync && !config_.headless) flags |= SDL_RENDERER_PRESENTVSYNC;
      renderer_ = SDL_CreateRenderer(window_, -1, flags);
      if (!renderer_) {
        Log::Warning("render: no accelerated renderer (", SDL_GetError(), ")");
        SDL_DestroyWindow(window_);
        window_ = nullptr;
      }
    } else {
      Log::Warning("render: no OpenGL window (", SDL_GetError(), ")");
    }
  }
  if (!renderer_) {
    software_ = true;
    if (config_.headless) {
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, config_.width, config_.height, 32, SDL_PIXELFORMAT_RGBA32);
      if (surface) renderer_ = SDL_CreateSoftwareRenderer(surface);
      surface_ = surface;
    } else {
      window_ = SDL_CreateWindow("Grondel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                                 config_.height, windowFlags);
      if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
      error = std::string("no renderer could be opened: ") + SDL_GetError();
      return false;
    }
    if (softwareAsked) {
      Log::Info("render: the software renderer, as asked");
    } else {
      Log::Warning("render: falling back to the software renderer (slow)");
    }
  }
  backend_ = RendererName(renderer_);
  SDL_RendererInfo info;
  vsynced_ = !config_.headless && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  Log::Info("render: ", config_.headless ? "headless " : "", backend_, " renderer, ", config_.width, " x ",
            config_.height, vsynced_ ? ", vsync" : "");
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ResizeTarget(config_.width, config_.height);
  if (!target_) {
    error = std::string("the renderer has no render targets: ") + SDL_GetError();
    return false;
  }
  return true;
}

RenderDevice::~RenderDevice() {
  // Textures go before the renderer, because SDL destroys a renderer's remaining textures along
  // with it and these handles would then dangle. Clearing the handle lets a Texture that outlives
  // this device be uploaded afresh to a later one.
  for (const Texture* t : uploaded_) {
    SDL_DestroyTexture(static_cast<SDL_Texture*>(t->DeviceHandle()));
    t->SetDeviceHandle(nullptr, 0);
  }
  uploaded_.clear();
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  // Freed only after the renderer that draws into it.
  if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
  if (window_) SDL_DestroyWindow(window_);
  // The video subsystem stays up (see the GL driver above); SDL_Quit at exit takes it down.
  std::erase(OpenDevices(), this);
}

void RenderDevice::ResizeTarget(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // An unchanged size keeps the target and its picture, so calling this each frame is cheap. Any
  // other size makes a new texture, and the old picture is lost.
  if (target_ && width == width_ && height == height_) return;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (target_) SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
  width_ = width;
  height_ = height;
  Screen::SetSize(width_, height_);
}

double RenderDevice::DisplayPeriod() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return 1.0 / mode.refresh_rate;
  }
  return 1.0 / 60.0;
}

// The window's own pixels, not the renderer's output size: that is the size of the render target while
// one is set (the picture is drawn into one all frame long), so it would never see the window change.
int RenderDevice::WindowWidth() const {
  if (!window_) return config_.width;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return w;
}

int RenderDevice::WindowHeight() const {
  if (!window_) return config_.height;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return h;
}

void RenderDevice::FollowWindow(int capWidth, int capHeight) {
  int w = config_.width, h = config_.height;
  if (window_ && !config_.headless) {
    w = WindowWidth();
    h = WindowHeight();
  }
  // The cap applies only when both limits are positive, and it never enlarges. A 2560 x 1440
  // window capped to 1920 x 1000 gives k = min(0.75, 0.694) = 0.694, so the target becomes 1778 x
  // 1000 after rounding.
  if (capWidth > 0 && capHeight > 0 && (w > capWidth || h > capHeight)) {
    // Smaller, same shape: the window shows the capped picture scaled up.
    const double k = std::min(static_cast<double>(capWidth) / w, static_cast<double>(capHeight) / h);
    w = std::max(1, static_cast<int>(w * k + 0.5));
    h = std::max(1, static_cast<int>(h * k + 0.5));
  }
  ResizeTarget(w, h);
}

void RenderDevice::BeginFrame(Color clear, int capWidth, int capHeight) {
  // Sizing comes first because it may replace target_, and the renderer must be pointed at the new
  // texture.
  FollowWindow(capWidth, capHeight);
  SDL_SetRenderTarget(renderer_, target_);
  const Color32 c = Color32::From(clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The alpha of the clear colour is ignored, so the picture starts out opaque.
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderDevice::EndFrame() {
  if (config_.headless || !window_) {
    // Nothing shows the picture, so complete it the way a present would: wait until the driver has drawn
    // it. Otherwise a GL driver that draws on the processor (llvmpipe) queues frame after frame, its
    // memory grows without bound, and frame times leave out the drawing.
    Finish();
    return;
  }
  // Scale the picture into the window, keeping its shape; bars of black fill the rest.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const int ww = WindowWidth(), wh = WindowHeight();
  const float scale = std::min(static_cast<float>(ww) / width_, static_cast<float>(wh) / height_);
  const SDL_FRect dst{(ww - width_ * scale) * 0.5f, (wh - height_ * scale) * 0.5f, width_ * scale, height_ * scale};
  SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
  if (presentPeriod_ > 0.0) SleepUntilPresentIsDue();
  SDL_RenderPresent(renderer_);
  lastPresent_ = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  SDL_SetRenderTarget(renderer_, target_);
}

void RenderDevice::SleepUntilPresentIsDue() {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
  const double now = seconds(Clock::now());
  nextPresent_ += presentPeriod_;
  // A frame that came late is shown at once and the next one a whole period later: catching up on the
  // schedule would show the next frames in quick succession.
  if (nextPresent_ < now || nextPresent_ > now + 1.0) nextPresent_ = now;
  // The system's sleep wakes up late by up to a millisecond or so: sleep until shortly before, then wait
  // out the rest awake.
  constexpr double AWAKE = 0.0015;
  if (nextPresent_ - now > AWAKE) {
    std::this_thread::sleep_for(std::chrono::duration<double>(nextPresent_ - now - AWAKE));
  }
  while (seconds(Clock::now()) < nextPresent_) std::this_thread::yield();
}

void RenderDevice::Finish() {
  // The value read is thrown away. Reading even one pixel back forces the queued drawing to be
  // completed first.
  Uint32 pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void RenderDevice::WarmUp() {
  constexpr int SIZE = 16;
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, SIZE, SIZE);
  if (!target) return;
  // A driver's program for a texture depends on whether each of its sides is a power of two: one texture
  // of each shape.
  SDL_Texture* textures[4] = {};
  Uint32 texels[25];
  for (int i = 0; i < 25; ++i) texels[i] = (i % 3) ? 0xFF80C0FFu : 0x40FFFFFFu;
  for (int k = 0; k < 4; ++k) {
    const int w = 4 + (k & 1), h = 4 + (k >> 1);
    textures[k] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!textures[k]) continue;
    SDL_UpdateTexture(textures[k], nullptr, texels, w * 4);
    SDL_SetTextureScaleMode(textures[k], SDL_ScaleModeNearest);
  }
  SDL_SetRenderTarget(renderer_, target);
  const SDL_FRect dst{2.0f, 2.0f, 9.0f, 7.0f};
  const SDL_Rect src{1, 1, 2, 2};
  const SDL_Vertex quad[4] = {{{1, 1}, {255, 200, 100, 200}, {0, 0}},
                              {{14, 1}, {255, 200, 100, 200}, {1, 0}},
                              {{14, 14}, {100, 200, 255, 255}, {1, 1}},
                              {{1, 14}, {100, 200, 255, 255}, {0, 1}}};
  static const int QUAD[6] = {0, 1, 2, 0, 2, 3};
  for (const SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD}) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    for (SDL_Texture* texture : textures) {
      if (!texture) continue;
      SDL_SetTextureBlendMode(texture, mode);
      for (const Uint8 tint : {Uint8{255}, Uint8{160}}) {
        SDL_SetTextureColorMod(texture, 255, tint, tint);
        SDL_SetTextureAlphaMod(texture, tint);
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 30.0, nullptr, SDL_FLIP_HORIZONTAL);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0.0, nullptr, SDL_FLIP_VERTICAL);
      }
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      SDL_RenderGeometry(renderer_, texture, quad, 4, QUAD, 6);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, nullptr, quad, 4, QUAD, 6);
    SDL_SetRenderDrawColor(renderer_, 200, 180, 160, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_RenderDrawLine(renderer_, 0, 0, SIZE - 1, SIZE - 1);
  }
  Uint32 pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);  // waits until it is drawn
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, target_);
  for (SDL_Texture* texture : textures) {
    if (texture) SDL_DestroyTexture(texture);
  }
  SDL_DestroyTexture(target);
}

bool RenderDevice::ReadPixels(std::vector<Color32>& out) const {
  // The buffer must hold the full picture before the read, as SDL writes height_ rows of width_ *
  // 4 bytes straight into it.
  out.resize(static_cast<size_t>(width_) * height_);
  SDL_SetRenderTarget(renderer_, target_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width_ * 4) != 0) {
    Log::Error("render: cannot read the picture back: ", SDL_GetError());
    return false;
  }
  return true;
}

std::shared_ptr<Texture> RenderDevice::Capture() const {
  std::vector<Color32> pixels;
  if (!ReadPixels(pixels)) return nullptr;
  auto t = Texture::Create(width_, height_);
  for (int row = 0; row < height_; ++row) {
    // The read-back has its top row first while texel rows count from the bottom, so rows are
    // flipped: at height 720, row 0 lands in y = 719.
    for (int x = 0; x < width_; ++x) t->SetPixel32(x, height_ - 1 - row, pixels[static_cast<size_t>(row) * width_ + x]);
  }
  t->Apply();
  return t;
}

bool RenderDevice::SaveScreenshot(const std::string& path) const {
  std::vector<Color32> pixels;
  if (!ReadPixels(pixels)) return false;
  for (Color32& p : pixels) p.a = 255;  // the picture is opaque; keep viewers from showing holes
  static_assert(sizeof(Color32) == 4);
  return WritePng(path, width_, height_,
                  std::span(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * sizeof(Color32)));
}

SDL_Texture* RenderDevice::Upload(const Texture& texture) {
  auto* handle = static_cast<SDL_Texture*>(texture.DeviceHandle());
  // A matching version means the pixels have not changed since the last upload, so the cached copy
  // is returned untouched.
  if (handle && texture.DeviceVersion() == texture.Version()) return handle;
  if (handle) {
    int w = 0, h = 0;
    SDL_QueryTexture(handle, nullptr, nullptr, &w, &h);
    // An SDL texture cannot change size, so a resized one is replaced. Its entry leaves uploaded_
    // because the creation below adds it again, and a duplicate would outlast the single erase in
    // a later Resize or release.
    if (w != texture.Width() || h != texture.Height()) {
      SDL_DestroyTexture(handle);
      handle = nullptr;
      std::erase(uploaded_, &texture);
    }
  }
  if (!handle) {
    handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(),
                               texture.Height());
    if (!handle) {
      Log::ErrorOnce("render.upload", "render: cannot make a texture of ", texture.Width(), " x ", texture.Height(),
                     ": ", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeNearest);
    uploaded_.push_back(&texture);
  }
  SDL_UpdateTexture(handle, nullptr, texture.AppliedPixels().data(), texture.Width() * 4);
  texture.SetDeviceHandle(handle, texture.Version());
  return handle;
}

// The texture must have a handle made by this device; ReleaseTexture makes sure of it by searching
// uploaded_ first.
void RenderDevice::Forget(const Texture& texture) {
  SDL_DestroyTexture(static_cast<SDL_Texture*>(texture.DeviceHandle()));
  texture.SetDeviceHandle(nullptr, 0);
  std::erase(uploaded_, &texture);
}

void RenderDevice::Resize(int width, int height) {
  config_.width = std::clamp(width, 1, 16384);
  config_.height = std::clamp(height, 1, 16384);
  if (window_ && !config_.headless) {
    // Only the window is resized here. The target catches up when FollowWindow next reads the
    // window's size.
    SDL_SetWindowSize(window_, config_.width, config_.height);
  } else {
    ResizeTarget(config_.width, config_.height);  // the screen size is known at once
    Screen::SetSize(width_, height_);             // even when the target already had that size
  }
}

Vec2 RenderDevice::WindowToScreen(float x, float y) const {
  // Without a visible window there is no scaling and there are no bars, so only the y axis is
  // turned over.
  if (!window_ || config_.headless) return {x, static_cast<float>(height_) - y};
  int pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &pw, &ph);
  const int ww = WindowWidth(), wh = WindowHeight();
  // Window points to output pixels (they differ on high-density displays).
  const float px = pw > 0 ? x * static_cast<float>(ww) / pw : x;
  const float py = ph > 0 ? y * static_cast<float>(wh) / ph : y;
  // This repeats the placement of EndFrame and must change together with it. For a 1280 x 720
  // picture in a 1600 x 720 window, the point (160, 0) becomes (0, 720), the top-left corner of
  // the picture; points over the bars fall outside the picture's range.
  const float scale = std::min(static_cast<float>(ww) / width_, static_cast<float>(wh) / height_);
  const float left = (ww - width_ * scale) * 0.5f, top = (wh - height_ * scale) * 0.5f;
  return {(px - left) / scale, static_cast<float>(height_) - (py - top) / scale};
}

void RenderDevice::SetWindowIcon(int width, int height, std::span<const uint8_t> rgba) {
  if (!window_ || config_.headless || width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return;
  }
  // SDL copies the pixels into the window's icon; the surface only lends them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Warning("render: no window icon (", SDL_GetError(), ")");
    return;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void RenderDevice::SetFullscreen(bool on) {
  config_.fullscreen = on;
  if (window_ && !config_.headless && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("render: cannot ", on ? "enter" : "leave", " full screen (", SDL_GetError(), ")");
  }
}

}  // namespace grondel
