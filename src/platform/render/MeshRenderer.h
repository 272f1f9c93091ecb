#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace grondel {

/// Draws a mesh at its entity's transform with its material; without a mesh it draws a centred quad of
/// 1 × 1 world units scaled by the entity (a backdrop, a sky).
class MeshRenderer : public Renderer {
  GRONDEL_COMPONENT(MeshRenderer)
 public:
  /// Multiplies the vertex colours.
  Color color = Color::White();

  /// A mesh that someone else keeps alive; null draws the quad.
  void SetMesh(const Mesh* m) {
    mesh_ = m;
    ownedMesh_.reset();
  }
  void SetMesh(std::shared_ptr<Mesh> m) {
    mesh_ = m.get();
    ownedMesh_ = std::move(m);
  }
  const Mesh& GetMesh() const { return mesh_ ? *mesh_ : Mesh::Quad(); }

  const Shader& DefaultShader() const override { return Shader::DefaultMesh(); }
  Bounds GetBounds() const override;
  void Render(RenderContext& context) override;

 private:
  const Mesh* mesh_ = nullptr;
  std::shared_ptr<Mesh> ownedMesh_;
};

}  // namespace grondel
