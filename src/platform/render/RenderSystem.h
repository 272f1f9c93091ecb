#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/Mesh.h"
#include "platform/render/Transform2D.h"

namespace grondel {

class Camera;
class ColorPass;
class Material;
class RenderContext;
class RenderDevice;
class Renderer;

/// Something drawn over the world after the colour passes, in screen space (the user interface).
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void DrawOverlay(RenderContext& context) = 0;
};

/// Draws the frame: clears to the main camera's background colour, draws every renderer and every mesh
/// submitted for this frame in draw order (sorting order, then farther first, then creation), applies the
/// colour passes, then the overlays. Without a device, or with drawing switched off, it draws nothing.
class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  void SetDevice(RenderDevice* device);
  /// False: frames draw nothing and present nothing (the rendering resolution still follows the window
  /// and the cap); everything else of the frame runs as before. True by default.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  bool IsDrawing() const { return drawing_; }
  RenderDevice* Device() const { return device_; }
  /// Null without a device.
  RenderContext* Context() const { return context_.get(); }

  void Draw() override;
  /// Has the device draw one of every kind of draw off screen (RenderDevice::WarmUp), unless frames draw
  /// nothing: a scene's set-up calls it so that the driver's first use of a kind falls outside play.
  void WarmUpDevice();

  /// Draws a mesh in this frame only (it must live until the frame is drawn).
  void SubmitMesh(const Mesh& mesh, const Transform2D& transform, const Material* material, int sortingOrder = 0);

  Camera* MainCamera() const;
  void AddOverlay(RenderOverlay& overlay);
  void RemoveOverlay(RenderOverlay& overlay);

  // Called by the components.
  void Add(Renderer& renderer);
  /// A renderer used again (a pooled clone) is drawn as if it were the newest, like a new clone.
  void Renew(Renderer& renderer);
  void Remove(Renderer& renderer);
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddColorPass(ColorPass& pass);
  void RemoveColorPass(ColorPass& pass);

  /// Figures of the last drawn frame.
  struct Stats {
    int renderers = 0;
    int meshes = 0;
    int meshVertices = 0;  // of the meshes submitted for the frame
    int drawCalls = 0;
  };
  const Stats& LastFrame() const { return stats_; }

 private:
  struct Submission {
    const Mesh* mesh;
    Transform2D transform;
    const Material* material;
  };
  struct DrawItem {
    int order;
    float z;
    uint64_t sequence;
    Renderer* renderer;  // null for a submission
    int submission;
  };

  RenderDevice* device_ = nullptr;
  std::unique_ptr<RenderContext> context_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<ColorPass*> colorPasses_;
  std::vector<RenderOverlay*> overlays_;
  std::vector<Submission> submissions_;
  std::vector<DrawItem> items_;
  uint64_t nextSequence_ = 0;
  bool drawing_ = true;
  Stats stats_;
};

/// Shorthands for drawing from components.
class Graphics {
 public:
  /// Draws a mesh for the current frame at a world position (no rotation, scale 1) with a material.
  static void DrawMesh(const Mesh& mesh, Vec3 position, const Material* material, int sortingOrder = 0);
};

}  // namespace grondel
