#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Rect.h"
#include "platform/render/Transform2D.h"

namespace grondel {

class RenderContext;

/// Base of everything the camera draws from the scene (sprites, meshes, particles). Renderers are drawn
/// in order of sortingOrder, then of depth (larger z, farther away, first), then of creation. A disabled
/// renderer, or one on an inactive entity, is not drawn. Subclasses that override OnCreate or OnDestroy
/// call the base, which joins and leaves the drawing list.
class Renderer : public Component {
  GRONDEL_COMPONENT(Renderer)
 public:
  /// The shared material; null draws with the kind's default shader.
  Material* material = nullptr;
  /// Lower first; equal orders are drawn farther first.
  int sortingOrder = 0;

  void OnCreate() override;
  /// Drawn among equals as the newest, as a new clone would be.
  void OnReuse() override;
  void OnDestroy() override;

  Material* SharedMaterial() const { return material; }
  /// Shares a material that someone else keeps alive (an asset).
  void SetMaterial(Material* m);
  /// Gives the renderer a material that it keeps alive (a run-time copy).
  void SetMaterial(std::shared_ptr<Material> m);
  /// The renderer's own material: a copy of the shared one made at the first call, kept from then on.
  Material& MaterialInstance();

  /// The shader used when the renderer has no material.
  virtual const Shader& DefaultShader() const { return Shader::DefaultSprite(); }

  /// The world box around what it draws.
  virtual Bounds GetBounds() const = 0;
  /// Draws itself into the frame; called in draw order.
  virtual void Render(RenderContext& context) = 0;

  /// The entity's world transform, as drawing uses it.
  Transform2D WorldTransform() const;

 protected:
  /// The world box around a local box drawn with transform t (rotation and mirroring included).
  static Bounds WorldBoundsOf(const Bounds& local, const Transform2D& t);

 private:
  friend class RenderSystem;
  int drawIndex_ = -1;
  uint64_t drawSequence_ = 0;
  struct RunState {
    /// The material kept alive by the renderer (SetMaterial with ownership, MaterialInstance).
    std::shared_ptr<Material> ownedMaterial;
    /// ownedMaterial is the renderer's own copy, made by MaterialInstance.
    bool isInstance = false;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
