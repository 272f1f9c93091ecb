#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace grondel {

class Material;

/// A band of landscape behind the ground: a stepped outline of one-unit columns, like a pixel-art hill
/// line, that scrolls with its own parallax and renews itself with random heights. It is a row of
/// segments, each a strip of columns whose tops step linearly from a start height to an end height; a
/// segment's end height is the next one's start, so the outline is continuous. A segment that has left
/// on the left is rebuilt in place (its mesh rewritten, never reallocated) and moved to the right end.
///
/// Column i of a segment is a quad of height h = ceil(top − bottom) from the bottom edge, textured at one
/// texel per world unit with the texture's top row on the outline's top edge.
struct BackgroundLayer {
  GRONDEL_RECORD(BackgroundLayer)

  static constexpr int VERTICES_PER_PIXEL = 4;
  static constexpr int INDICES_PER_PIXEL = 6;

  /// Segment width; used rounded to a whole number, at least 1.
  float width = 20.0f;
  /// Lowest and highest world y of the outline at a segment boundary.
  float minHeight = 10.0f;
  float maxHeight = 20.0f;
  /// Depth relative to the background controller's entity.
  float z = 1.0f;
  /// Parallax factor on the world's movement.
  float speedMultiplier = 1.0f;
  /// The designer's material; the layer draws with a copy whose colour is its tint.
  Material* material = nullptr;

  struct Segment {
    Mesh mesh;
    /// World position of the segment's bottom-left corner.
    Vec3 position;
  };

  /// Throws DataError for a width that rounds below 1 or a height range upside down.
  void Init(Vec2 worldSize, float leftWorldBoundary, float bottomWorldBoundary, float parentZ);
  /// Scrolls by the world's movement of this frame (negative when the world moves left) and rebuilds
  /// the segments that have left.
  void FrameStep(float worldMovedDistance);
  /// Submits every segment for this frame.
  void Render() const;

  Material* MaterialInstance() const { return materialInstance.get(); }
  const std::vector<Segment>& Segments() const { return segments; }
  int SegmentsCount() const { return segmentsCount; }
  int PixelsCount() const { return pixelsCount; }
  int FirstSegmentIndex() const { return firstSegmentIndex; }
  float BottomWorldBoundary() const { return bottomWorldBoundary; }

  /// Writes a segment's columns (positions and texture coordinates) stepping from startY to endY; the
  /// spans hold n × VERTICES_PER_PIXEL entries.
  void SetSegmentVertices(std::span<Vec3> vertices, std::span<Vec2> uvs, float segmentWidth, float startY, float endY,
                          int n) const;
  static void SetSegmentTriangles(std::span<int> indices, int n);

 private:
  void InitProperties(Vec2 worldSize, float leftBoundary, float bottomBoundary);
  void InitSegments();
  void InitSegment(Segment& segment, Vec3 position, float segmentWidth, float startY, float endY);
  void SetSegmentRisingPixelVertices(std::span<Vec3> vertices, std::span<Vec2> uvs, float segmentWidth, float startY,
                                     float endY, int n) const;
  void SetSegmentLoweringPixelVertices(std::span<Vec3> vertices, std::span<Vec2> uvs, float segmentWidth, float startY,
                                       float endY, int n) const;
  int GetSegmentsToRegenerateCount() const;
  void RegenerateSegments(int count);
  float RandomizeHeight() const;
  void MoveXBy(float x);

  std::shared_ptr<Material> materialInstance;
  Vec2 invTextureSize{1.0f, 1.0f};
  float roundedWidth = 0.0f;
  int segmentsCount = 0;
  int pixelsCount = 0;
  float lastSegmentY = 0.0f;
  std::vector<Segment> segments;
  int firstSegmentIndex = 0;
  int lastSegmentIndex = 0;
  float leftWorldBoundary = 0.0f;
  float bottomWorldBoundary = 0.0f;
  float actualZ = 0.0f;
  // Scratch arrays of one segment, reused by every rebuild.
  std::vector<Vec3> scratchVertices;
  std::vector<Vec2> scratchUVs;
};

}  // namespace grondel
