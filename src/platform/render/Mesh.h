#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace grondel {

/// Triangles built in code: positions in local world units, texture coordinates (v grows upwards, (0, 0)
/// is the bottom-left of the texture; values beyond 0..1 repeat the texture), optional vertex colours,
/// and indices, three per triangle. Setting arrays of the same length as before reuses their storage.
class Mesh {
 public:
  Mesh() = default;

  void SetVertices(std::span<const Vec3> vertices);
  void SetUVs(std::span<const Vec2> uvs);
  /// Without colours the vertices are white.
  void SetColors(std::span<const Color> colors);
  void SetTriangles(std::span<const int> indices);
  void Clear();

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<Vec2>& UVs() const { return uvs_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<int>& Triangles() const { return indices_; }

  /// Hints that the mesh is rewritten often (it changes nothing in how it is drawn).
  void MarkDynamic() { dynamic_ = true; }
  bool IsDynamic() const { return dynamic_; }

  /// The box around the vertices, in local units.
  Bounds LocalBounds() const;
  /// Any texture coordinate outside 0..1: drawing repeats the texture triangle by triangle.
  bool HasRepeatingUVs() const;

  /// A centred quad of 1 × 1 with texture coordinates 0..1 (what mesh renderers draw without a mesh).
  static const Mesh& Quad();

 private:
  std::vector<Vec3> vertices_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<int> indices_;
  bool dynamic_ = false;
};

}  // namespace grondel
