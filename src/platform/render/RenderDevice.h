#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace grondel {

/// How to open the drawing device.
struct RenderDeviceConfig {
  int width = 1280;
  int height = 720;
  /// No visible window: SDL's offscreen video driver and a hidden window; the picture stays in memory.
  bool headless = false;
  bool fullscreen = false;
  /// Waits for the display's refresh at each present (windowed only), where the driver offers it.
  bool vsync = false;
  /// Skips the accelerated renderer (tests of the fallback); SDL_RENDER_DRIVER=software does the same.
  bool forceSoftware = false;
};

/// The window (visible or hidden) and SDL's renderer. Every frame is drawn into a target texture of the
/// rendering resolution; a windowed device then scales it into the window. Screenshots read the target.
/// Back ends, best first: the accelerated renderer (OpenGL, on Mesa's llvmpipe when there is no GPU), then
/// SDL's software renderer, said in the log.
class RenderDevice {
 public:
  /// Null with `error` set when no back end could be opened (no display for a windowed device).
  static std::unique_ptr<RenderDevice> Open(const RenderDeviceConfig& config, std::string& error);
  /// The device opened last that is still open, or null.
  static RenderDevice* Current();
  /// Frees the device's copy of a texture (the texture's destructor calls it).
  static void ReleaseTexture(const Texture& texture);

  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// Starts a frame: follows the window size, made smaller in the same shape to fit the given resolution
  /// cap (0: no cap), and clears.
  void BeginFrame(Color clear, int capWidth = 0, int capHeight = 0);
  /// Only the sizing of BeginFrame: the rendering resolution follows the window and the cap, and nothing
  /// is drawn (runs that draw no picture keep the same screen size as those that do).
  void FollowWindow(int capWidth = 0, int capHeight = 0);
  /// Ends it: shows it in the window, or only hands the commands to the driver when headless.
  void EndFrame();
  /// Waits until the driver has finished every command (as reading pixels would).
  void Finish();
  /// Draws one of every kind of draw the engine makes (textured and plain, tinted, flipped, in every blend
  /// mode it uses, and the screen's multiply) into a small picture of its own, off screen, and waits for
  /// it: a driver that makes its programs for each kind on first use (llvmpipe compiles them) does so now
  /// instead of in the middle of play. Nothing of it shows; the frame's picture is untouched.
  void WarmUp();

  /// The rendering resolution.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int WindowWidth() const;
  int WindowHeight() const;
  bool IsHeadless() const { return config_.headless; }
  bool IsSoftware() const { return software_; }
  /// The renderer says its present waits for the display's refresh (whether it really does, only the
  /// frame times can tell: some drivers accept the request and ignore it).
  bool IsVsynced() const { return vsynced_; }
  /// Seconds between two refreshes of the window's display; 1/60 when the display does not say.
  double DisplayPeriod() const;
  /// Paces a window's presents by sleeping until each is due, `period` seconds after the one before (0:
  /// no sleep), for when the present does not wait for the display itself.
  void SetPresentSleep(double period) { presentPeriod_ = period; }
  /// When the last present of a window returned, in seconds of the steady clock (0 before the first).
  double LastPresentSeconds() const { return lastPresent_; }

  /// Reads the last drawn picture, top row first. False when the driver refuses.
  bool ReadPixels(std::vector<Color32>& out) const;
  /// The last drawn picture as a texture (texel (0, 0) bottom-left), or null.
  std::shared_ptr<Texture> Capture() const;
  /// Writes the last drawn picture as PNG; false with a logged error.
  bool SaveScreenshot(const std::string& path) const;

  /// The device's copy of a texture, uploaded again when it was applied since.
  SDL_Texture* Upload(const Texture& texture);
  SDL_Renderer* Sdl() const { return renderer_; }
  SDL_Texture* Target() const { return target_; }
  /// Toggles the windowed device's full screen (a headless device only keeps the state).
  void SetFullscreen(bool on);
  bool IsFullscreen() const { return config_.fullscreen; }
  /// The window's icon, RGBA rows top first (nothing for a headless device or a picture of the wrong
  /// size).
  void SetWindowIcon(int width, int height, std::span<const uint8_t> rgba);
  /// Changes the size of the window (or of the headless picture) from the next frame on.
  void Resize(int width, int height);
  /// A point of the window (SDL's window coordinates, origin top-left) as a screen position of the
  /// picture (pixels, origin bottom-left), through the scaling and the bars of EndFrame.
  Vec2 WindowToScreen(float x, float y) const;

 private:
  RenderDevice() = default;
  bool Create(const RenderDeviceConfig& config, std::string& error);
  void ResizeTarget(int width, int height);
  void SleepUntilPresentIsDue();
  void Forget(const Texture& texture);

  RenderDeviceConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  void* surface_ = nullptr;  // the software fallback's SDL_Surface
  SDL_Texture* target_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool software_ = false;
  bool vsynced_ = false;
  double presentPeriod_ = 0.0;
  double nextPresent_ = 0.0;  // seconds of the steady clock
  double lastPresent_ = 0.0;
  std::string backend_;
  std::vector<const Texture*> uploaded_;
};

}  // namespace grondel
