#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/render/Transform2D.h"

struct SDL_Texture;
struct SDL_Vertex;

namespace grondel {

class RenderDevice;

/// Draws into the frame of a device through the view of a camera. Renderers call it from Render(); the
/// user interface uses its screen-space calls. Everything it needs per frame lives in buffers that grow
/// once and are reused, so a warm frame does not allocate.
class RenderContext {
 public:
  explicit RenderContext(RenderDevice& device);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  /// The view for the world calls: camera position and half the visible height in world units.
  void SetView(Vec2 cameraPosition, float orthographicSize);
  /// World to device pixels (origin top-left, y down, as the device draws).
  Vec2 WorldToPixel(Vec2 world) const {
    return {(world.x - view_.x) * pixelsPerUnit_ + width_ * 0.5f, height_ * 0.5f - (world.y - view_.y) * pixelsPerUnit_};
  }
  float PixelsPerUnit() const { return pixelsPerUnit_; }

  /// A sprite through a material (null: plain sprite), tinted by `color`.
  void DrawSprite(const Sprite& sprite, const Transform2D& transform, Color color, const Material* material);
  /// A mesh through a material (null: `fallback`, else the tinted mesh shader), tinted by `color`.
  void DrawMesh(const Mesh& mesh, const Transform2D& transform, const Material* material, Color color,
                const Shader* fallback = nullptr);

  /// Screen-space quad in device pixels (top-left origin): corners in the order bottom-left,
  /// bottom-right, top-right, top-left; `uv` the texel rectangle of the texture (y from the bottom), or a
  /// flat colour when `texture` is null.
  void DrawScreenQuad(const Texture* texture, Rect uv, const Vec2 corners[4], Color color,
                      const Material* material = nullptr);
  /// The same for a device texture of the given size (text runs); uv in texels, y from the top.
  void DrawDeviceQuad(SDL_Texture* texture, int textureWidth, int textureHeight, Rect uvTopDown,
                      const Vec2 corners[4], Color color);
  /// Multiplies the whole picture by a colour (the colour pass).
  void MultiplyScreen(Color color);

  /// The colour a material adds to everything it draws: "_Color" × the shader's global colours.
  static Color MaterialTint(const Material* material, const Shader& fallback);
  /// The device texture a sprite is drawn from with a material (a recoloured copy for palette sprites).
  SDL_Texture* ResolveTexture(const Texture& texture, const Material* material);

  RenderDevice& Device() { return device_; }
  /// Draw calls handed to the device since the last reset (benchmarks, tests).
  int DrawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct PaletteEntry;

  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                int indexCount, bool additive);
  SDL_Texture* PaletteTexture(const Texture& indices, const Texture& palette);

  RenderDevice& device_;
  Vec2 view_;
  float pixelsPerUnit_ = 1.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
  int drawCalls_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Vertex> extraVertices_;
  std::vector<int> indices_;
  std::vector<std::unique_ptr<PaletteEntry>> palettes_;
};

}  // namespace grondel
