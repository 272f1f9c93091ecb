/*
 * Stores vertex positions, texture coordinates, colours and indices and measures them on request.
 * The arrays are set independently and are not checked against each other, so their lengths may
 * differ. LocalBounds and HasRepeatingUVs scan their array at each call; nothing is cached.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <limits>

namespace grondel {

void Mesh::SetVertices(std::span<const Vec3> vertices) { vertices_.assign(vertices.begin(), vertices.end()); }
void Mesh::SetUVs(std::span<const Vec2> uvs) { uvs_.assign(uvs.begin(), uvs.end()); }
void Mesh::SetColors(std::span<const Color> colors) { colors_.assign(colors.begin(), colors.end()); }
void Mesh::SetTriangles(std::span<const int> indices) { indices_.assign(indices.begin(), indices.end()); }

void Mesh::Clear() {
  vertices_.clear();
  uvs_.clear();
  colors_.clear();
  indices_.clear();
}

Bounds Mesh::LocalBounds() const {
  if (vertices_.empty()) return {};
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // Starting from the opposite extremes lets the first vertex replace both corners.
  Vec3 hi{-lo.x, -lo.y, -lo.z};
  for (const Vec3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // Corners (0, 0) and (4, 2) give centre (2, 1) and half-extents (2, 1).
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Mesh::HasRepeatingUVs() const {
  return std::any_of(uvs_.begin(), uvs_.end(),
                     [](Vec2 uv) { return uv.x < 0.0f || uv.x > 1.0f || uv.y < 0.0f || uv.y > 1.0f; });
}

const Mesh& Mesh::Quad() {
  // Built at the first call and shared by later ones.
  static const Mesh quad = [] {
    Mesh m;
    const Vec3 v[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const Vec2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int idx[] = {0, 1, 2, 0, 2, 3};
    m.SetVertices(v);
    m.SetUVs(uv);
    m.SetTriangles(idx);
    return m;
  }();
  return quad;
}

}  // namespace grondel
