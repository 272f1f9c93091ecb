/*
 * Builds a row of hill-line meshes and scrolls it as a ring: segments that leave on the left are
 * rewritten with new random heights and placed at the right end. Init must come first, because it
 * sets the counts, the material copy and the scratch arrays the later steps use. FrameStep then
 * moves the row, counts the segments past the left boundary and rebuilds that many, while Render
 * draws each mesh at its segment's position. lastSegmentY carries the outline's height from one
 * rebuild to the next.
 */
#include "world/BackgroundLayer.h"

#include <cmath>
#include <string>

#include "platform/core/Random.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"

namespace grondel {

void BackgroundLayer::Describe(TypeBuilder<BackgroundLayer>& t) {
  t.Field("width", &BackgroundLayer::width)
      .Field("minHeight", &BackgroundLayer::minHeight)
      .Field("maxHeight", &BackgroundLayer::maxHeight)
      .Field("z", &BackgroundLayer::z)
      .Field("speedMultiplier", &BackgroundLayer::speedMultiplier)
      .Field("material", &BackgroundLayer::material);
}

// --- set-up --------------------------------------------------------------------------------------------

void BackgroundLayer::Init(Vec2 worldSize, float leftBoundary, float bottomBoundary, float parentZ) {
  actualZ = z + parentZ;
  InitProperties(worldSize, leftBoundary, bottomBoundary);
  InitSegments();
}

void BackgroundLayer::InitProperties(Vec2 worldSize, float leftBoundary, float bottomBoundary) {
  leftWorldBoundary = leftBoundary;
  bottomWorldBoundary = bottomBoundary;
  roundedWidth = std::nearbyint(width);
  // The negated test also rejects NaN. Rounding has already happened and takes halves to even in
  // the default mode, so 0.5 becomes 0 and is refused, while 1.5 becomes 2.
  if (!(roundedWidth >= 1.0f) || roundedWidth > 4096.0f) {
    throw DataError("BackgroundLayer", "/width", "a segment is 1 to 4096 columns wide, got " + std::to_string(width));
  }
  if (!(minHeight <= maxHeight)) throw DataError("BackgroundLayer", "/minHeight", "minHeight must not exceed maxHeight");
  // One extra segment makes up for the fraction the cast drops, the other for the part of the
  // first segment already scrolled out. A world 110 wide with width 20 gets 5 + 2 = 7 segments,
  // 140 units, of which at least 120 remain in use.
  segmentsCount = static_cast<int>(worldSize.x / roundedWidth) + 2;
  pixelsCount = static_cast<int>(roundedWidth);
  materialInstance = material ? Material::Copy(*material) : Material::Create(Shader::Find("Mesh/Tinted"));
  if (const Texture* texture = materialInstance ? materialInstance->MainTexture() : nullptr) {
    if (texture->Width() > 0 && texture->Height() > 0) {
      invTextureSize = {1.0f / static_cast<float>(texture->Width()), 1.0f / static_cast<float>(texture->Height())};
    }
  }
}

void BackgroundLayer::InitSegments() {
  segments.clear();
  segments.resize(static_cast<size_t>(segmentsCount));
  const size_t vertexCount = static_cast<size_t>(pixelsCount) * VERTICES_PER_PIXEL;
  scratchVertices.assign(vertexCount, Vec3());
  scratchUVs.assign(vertexCount, Vec2());
  float startY = RandomizeHeight();
  Vec3 position(leftWorldBoundary, bottomWorldBoundary, actualZ);
  for (Segment& segment : segments) {
    const float endY = RandomizeHeight();
    InitSegment(segment, position, roundedWidth, startY, endY);
    position.x += roundedWidth;
    startY = endY;
  }
  lastSegmentY = startY;
  firstSegmentIndex = 0;
  lastSegmentIndex = segmentsCount - 1;
}

void BackgroundLayer::InitSegment(Segment& segment, Vec3 position, float segmentWidth, float startY, float endY) {
  segment.position = position;
  segment.mesh.MarkDynamic();
  std::vector<int> indices(static_cast<size_t>(pixelsCount) * INDICES_PER_PIXEL);
  SetSegmentVertices(scratchVertices, scratchUVs, segmentWidth, startY, endY, pixelsCount);
  // The indices depend on the column count alone, so they are written once here;
  // RegenerateSegments replaces just the positions and texture coordinates.
  SetSegmentTriangles(indices, pixelsCount);
  segment.mesh.SetVertices(scratchVertices);
  segment.mesh.SetUVs(scratchUVs);
  segment.mesh.SetTriangles(indices);
}

// --- columns -------------------------------------------------------------------------------------------

void BackgroundLayer::SetSegmentVertices(std::span<Vec3> vertices, std::span<Vec2> uvs, float segmentWidth, float startY,
                                         float endY, int n) const {
  // Equal heights take the lowering branch, where the step is 0 and the columns come out flat.
  if (startY < endY) {
    SetSegmentRisingPixelVertices(vertices, uvs, segmentWidth, startY, endY, n);
  } else {
    SetSegmentLoweringPixelVertices(vertices, uvs, segmentWidth, startY, endY, n);
  }
}

// Both rules compute the heights from the segment's higher end, so that end is met exactly: a rising
// segment from its last column backwards, a lowering one from its first column on.

void BackgroundLayer::SetSegmentLoweringPixelVertices(std::span<Vec3> vertices, std::span<Vec2> uvs, float segmentWidth,
                                                      float startY, float endY, int n) const {
  const float w = segmentWidth / static_cast<float>(n);
  // Dividing by n leaves the low end itself to the neighbouring segment. From 20 down to 10 over
  // 20 columns the step is 0.5: the tops 20, 19.5, 19 and so on to 10.5 are drawn as 20, 20, 19
  // and finally 11.
  const float step = (startY - endY) / static_cast<float>(n);
  const float du = invTextureSize.x;
  // Vertices are relative to the segment's position, which already contains the bottom boundary.
  float top = startY - bottomWorldBoundary;
  float x = 0.0f, u = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float h = std::ceil(top);
    // v is 1 at the outline and falls by one texel per unit of height: 20 units of a texture 64
    // high give 1 - 20/64 = 0.6875 at the bottom edge.
    const float vb = 1.0f - h * invTextureSize.y;
    const size_t a = static_cast<size_t>(i) * VERTICES_PER_PIXEL;
    vertices[a + 0] = {x, 0.0f, 0.0f};
    vertices[a + 1] = {x + w, 0.0f, 0.0f};
    vertices[a + 2] = {x + w, h, 0.0f};
    vertices[a + 3] = {x, h, 0.0f};
    uvs[a + 0] = {u, vb};
    uvs[a + 1] = {u + du, vb};
    uvs[a + 2] = {u + du, 1.0f};
    uvs[a + 3] = {u, 1.0f};
    top -= step;
    x += w;
    u += du;
  }
}

void BackgroundLayer::SetSegmentRisingPixelVertices(std::span<Vec3> vertices, std::span<Vec2> uvs, float segmentWidth,
                                                    float startY, float endY, int n) const {
  const float w = segmentWidth / static_cast<float>(n);
  const float step = (endY - startY) / static_cast<float>(n);
  const float du = invTextureSize.x;
  float top = endY - bottomWorldBoundary;
  // Works leftwards from the right edge, yet keeps the slots and corner order of the lowering
  // rule, which SetSegmentTriangles relies on. From 10 up to 20 over 20 columns, column 19 gets 20
  // and column 0 gets 10.5, drawn as 11.
  float x = segmentWidth, u = static_cast<float>(n) * du;
  for (int i = n - 1; i >= 0; --i) {
    const float h = std::ceil(top);
    const float vb = 1.0f - h * invTextureSize.y;
    const size_t a = static_cast<size_t>(i) * VERTICES_PER_PIXEL;
    vertices[a + 0] = {x - w, 0.0f, 0.0f};
    vertices[a + 1] = {x, 0.0f, 0.0f};
    vertices[a + 2] = {x, h, 0.0f};
    vertices[a + 3] = {x - w, h, 0.0f};
    uvs[a + 0] = {u - du, vb};
    uvs[a + 1] = {u, vb};
    uvs[a + 2] = {u, 1.0f};
    uvs[a + 3] = {u - du, 1.0f};
    top -= step;
    x -= w;
    u -= du;
  }
}

void BackgroundLayer::SetSegmentTriangles(std::span<int> indices, int n) {
  for (int i = 0; i < n; ++i) {
    const int a = i * VERTICES_PER_PIXEL;
    const size_t k = static_cast<size_t>(i) * INDICES_PER_PIXEL;
    // Corners run bottom left, bottom right, top right, top left, and both triangles wind
    // clockwise with y up. Column 1 gets 4, 6, 5 and 4, 7, 6.
    indices[k + 0] = a;
    indices[k + 1] = a + 2;
    indices[k + 2] = a + 1;
    indices[k + 3] = a;
    indices[k + 4] = a + 3;
    indices[k + 5] = a + 2;
  }
}

// --- every frame ---------------------------------------------------------------------------------------

void BackgroundLayer::FrameStep(float worldMovedDistance) {
  if (segments.empty()) return;
  MoveXBy(speedMultiplier * worldMovedDistance);
  const int k = GetSegmentsToRegenerateCount();
  if (k > 0) RegenerateSegments(k);
}

void BackgroundLayer::MoveXBy(float x) {
  for (Segment& segment : segments) segment.position.x += x;
}

int BackgroundLayer::GetSegmentsToRegenerateCount() const {
  int k = 0;
  while (k < segmentsCount) {
    const Segment& s = segments[static_cast<size_t>((firstSegmentIndex + k) % segmentsCount)];
    // Ring order is also left-to-right order, so the first segment still in view ends the search.
    // A right edge exactly on the boundary counts as gone.
    if (!(s.position.x + roundedWidth <= leftWorldBoundary)) break;
    ++k;
  }
  return k;
}

void BackgroundLayer::RegenerateSegments(int count) {
  // If the whole row has passed the boundary, appending to the last segment would leave a gap at
  // the left, so the row starts again at the boundary.
  Vec3 position = count == segmentsCount
                      ? Vec3(leftWorldBoundary, bottomWorldBoundary, actualZ)
                      : segments[static_cast<size_t>(lastSegmentIndex)].position + Vec3(roundedWidth, 0.0f, 0.0f);
  float startY = lastSegmentY;
  for (int i = 0; i < count; ++i) {
    Segment& segment = segments[static_cast<size_t>((i + firstSegmentIndex) % segmentsCount)];
    segment.position = position;
    const float endY = RandomizeHeight();
    SetSegmentVertices(scratchVertices, scratchUVs, roundedWidth, startY, endY, pixelsCount);
    segment.mesh.SetVertices(scratchVertices);
    segment.mesh.SetUVs(scratchUVs);
    position.x += roundedWidth;
    startY = endY;
  }
  lastSegmentY = startY;
  // With 7 segments, first index 5 and a count of 3, slots 5, 6 and 0 were rewritten: first
  // becomes 1 and last goes from 4 to 0, still just before first.
  firstSegmentIndex = (firstSegmentIndex + count) % segmentsCount;
  lastSegmentIndex = (lastSegmentIndex + count) % segmentsCount;
}

float BackgroundLayer::RandomizeHeight() const { return Random::Range(minHeight, maxHeight); }

void BackgroundLayer::Render() const {
  for (const Segment& segment : segments) Graphics::DrawMesh(segment.mesh, segment.position, materialInstance.get());
}

}  // namespace grondel
