/*
 * Checks the row of mesh segments that forms a scrolling background outline: its size after Init,
 * the stepped column heights, and the recycling of segments as FrameStep moves them left. The
 * segments act as a ring, where FirstSegmentIndex names the leftmost one and the others follow it
 * modulo the count. A segment that reaches the left boundary gets a new outline and moves to the
 * right end, so array order and screen order differ after the first rebuild.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/DataError.h"
#include "world/BackgroundLayer.h"

namespace grondel::testing {
namespace {

/// Height of column i of a segment, from its top-left vertex.
float ColumnHeight(const Mesh& mesh, int i) { return mesh.Vertices()[static_cast<size_t>(i) * 4 + 3].y; }

// Fills local arrays through a const layer, so the layer's own segments stay untouched. The
// segment is n units wide with n columns, which makes each column one unit wide. Each column has
// four vertices, and index 2 is its top-right one.
std::vector<float> Heights(const BackgroundLayer& layer, float startY, float endY, int n, float bottom) {
  std::vector<Vec3> vertices(static_cast<size_t>(n) * 4);
  std::vector<Vec2> uvs(vertices.size());
  (void)bottom;
  layer.SetSegmentVertices(vertices, uvs, static_cast<float>(n), startY, endY, n);
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(vertices[static_cast<size_t>(i) * 4 + 2].y);
  return out;
}

class BackgroundLayerTest : public ::testing::Test {
 protected:
  // The outlines are random, so a fixed seed before each test makes them repeat from run to run.
  BackgroundLayerTest() { Random::Seed(17); }
  Engine engine;
};

TEST_F(BackgroundLayerTest, DefaultsMakeTwelveSegmentsOfTwentyColumnsOverTwoHundredUnits) {
  BackgroundLayer layer;
  // Ten segments of 20 span the 200 units, and two more keep the right side covered while the row
  // scrolls. Each column is a quad of its own with 4 vertices and 6 indices, hence 80 and 120.
  layer.Init({200.0f, 100.0f}, -102.0f, -50.0f, 10.0f);
  EXPECT_EQ(layer.SegmentsCount(), 12);
  EXPECT_EQ(layer.PixelsCount(), 20);
  ASSERT_EQ(layer.Segments().size(), 12u);
  const Mesh& mesh = layer.Segments()[0].mesh;
  EXPECT_EQ(mesh.Vertices().size(), 80u);
  EXPECT_EQ(mesh.UVs().size(), 80u);
  EXPECT_EQ(mesh.Triangles().size(), 120u);
  EXPECT_TRUE(mesh.IsDynamic());
  EXPECT_EQ(std::vector<int>(mesh.Triangles().begin(), mesh.Triangles().begin() + 12),
            (std::vector<int>{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}));
  EXPECT_EQ(layer.Segments()[0].position, Vec3(-102.0f, -50.0f, 11.0f));
  EXPECT_EQ(layer.Segments()[11].position.x, -102.0f + 11 * 20.0f);
}

TEST_F(BackgroundLayerTest, WidthsRoundHalvesToEven) {
  const struct {
    float width;
    int columns;
  } cases[] = {{20.5f, 20}, {21.5f, 22}, {19.4f, 19}, {1.0f, 1}};
  for (const auto& c : cases) {
    BackgroundLayer layer;
    layer.width = c.width;
    layer.Init({200.0f, 100.0f}, -102.0f, -50.0f, 0.0f);
    EXPECT_EQ(layer.PixelsCount(), c.columns) << c.width;
  }
  BackgroundLayer broken;
  // This rounds to zero columns, which Init refuses.
  broken.width = 0.4f;
  EXPECT_THROW(broken.Init({200.0f, 100.0f}, -102.0f, -50.0f, 0.0f), DataError);
}

TEST_F(BackgroundLayerTest, RisingAndLoweringColumnsMeetTheirHigherEndExactly) {
  BackgroundLayer layer;
  layer.Init({200.0f, 100.0f}, -102.0f, 0.0f, 0.0f);  // bottom at 0, no texture: 1 × 1
  // The slope is 0.5 per column, and each column takes its higher end rounded up. Rising, column 0
  // ends at 10.5 and becomes 11; lowering, column 1 starts at 19.5 and becomes 20.
  const std::vector<float> rising = Heights(layer, 10.0f, 20.0f, 20, 0.0f);
  const std::vector<float> expectedRising = {11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20, 20};
  EXPECT_EQ(rising, expectedRising);
  const std::vector<float> lowering = Heights(layer, 20.0f, 10.0f, 20, 0.0f);
  const std::vector<float> expectedLowering = {20, 20, 19, 19, 18, 18, 17, 17, 16, 16, 15, 15, 14, 14, 13, 13, 12, 12, 11, 11};
  EXPECT_EQ(lowering, expectedLowering);
  const std::vector<float> flat = Heights(layer, 12.3f, 12.3f, 5, 0.0f);
  EXPECT_EQ(flat, std::vector<float>(5, 13.0f));

  // Without a texture the coordinates use a size of 1 × 1: column i spans u from i to i + 1, and its
  // bottom samples 1 − h.
  std::vector<Vec3> v(8);
  std::vector<Vec2> uv(8);
  layer.SetSegmentVertices(v, uv, 2.0f, 4.0f, 4.0f, 2);
  EXPECT_EQ(uv[4], Vec2(1.0f, 1.0f - 4.0f));
  EXPECT_EQ(uv[6], Vec2(2.0f, 1.0f));
  EXPECT_EQ(v[5], Vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(v[7], Vec3(1.0f, 4.0f, 0.0f));
}

TEST_F(BackgroundLayerTest, RegenerationKeepsTheOutlineContinuousAndWithinItsHeights) {
  BackgroundLayer layer;
  layer.width = 10.0f;
  layer.minHeight = -20.0f;
  layer.maxHeight = 5.0f;
  layer.Init({100.0f, 60.0f}, -52.0f, -30.0f, 0.0f);
  std::vector<const Vec3*> storage;
  // These addresses are only compared at the end, to show that rebuilding reuses the vertex
  // buffers.
  for (const auto& s : layer.Segments()) storage.push_back(s.mesh.Vertices().data());
  const std::vector<int> triangles = layer.Segments()[0].mesh.Triangles();
  int rebuilt = 0;
  for (int frame = 0; frame < 400; ++frame) {
    const int first = layer.FirstSegmentIndex();
    layer.FrameStep(-3.7f);
    rebuilt += layer.FirstSegmentIndex() != first;
    const int n = layer.SegmentsCount();
    for (int k = 0; k < n; ++k) {
      const auto& seg = layer.Segments()[static_cast<size_t>((layer.FirstSegmentIndex() + k) % n)];
      for (int i = 0; i < layer.PixelsCount(); ++i) {
        const float h = ColumnHeight(seg.mesh, i);
        // Heights count from the layer's bottom at −30, so the limits −20 and 5 become 10 and 35.
        ASSERT_GE(h, std::ceil(-20.0f + 30.0f) - 1.0f);
        ASSERT_LE(h, std::ceil(5.0f + 30.0f));
      }
      if (k + 1 < n) {
        const auto& next = layer.Segments()[static_cast<size_t>((layer.FirstSegmentIndex() + k + 1) % n)];
        // Edge to edge, and the outline steps by at most one column's step across the joint.
        ASSERT_NEAR(next.position.x, seg.position.x + 10.0f, 1e-3f);
        ASSERT_LE(std::fabs(ColumnHeight(next.mesh, 0) - ColumnHeight(seg.mesh, layer.PixelsCount() - 1)), 4.0f);
      }
    }
  }
  // 400 steps of 3.7 move the row 1480 units, about 148 segment widths, so the bound is a loose
  // one that shows the loop did recycle.
  EXPECT_GT(rebuilt, 20);
  for (size_t i = 0; i < storage.size(); ++i) EXPECT_EQ(layer.Segments()[i].mesh.Vertices().data(), storage[i]);
  EXPECT_EQ(layer.Segments()[0].mesh.Triangles(), triangles);
}

TEST_F(BackgroundLayerTest, ASegmentEndingExactlyAtTheLeftBoundaryIsRebuiltInThatStep) {
  BackgroundLayer layer;
  layer.Init({200.0f, 100.0f}, -100.0f, -50.0f, 0.0f);
  // The first segment's right edge goes from −80 to −99.5, still half a unit inside the boundary.
  layer.FrameStep(-19.5f);
  EXPECT_EQ(layer.FirstSegmentIndex(), 0);
  layer.FrameStep(-0.5f);  // the first segment's right edge is now exactly on the boundary
  EXPECT_EQ(layer.FirstSegmentIndex(), 1);
  EXPECT_FLOAT_EQ(layer.Segments()[0].position.x, layer.Segments()[11].position.x + 20.0f);
}

TEST_F(BackgroundLayerTest, ALongFrameRebuildsTheWholeRowFromTheLeftBoundary) {
  BackgroundLayer layer;
  layer.speedMultiplier = 0.5f;
  layer.Init({200.0f, 100.0f}, -100.0f, -50.0f, 0.0f);
  // At half speed this is a shift of 5000 units, while the row is only 240 long. No old segment is
  // left to attach to, so the new row has to start at the boundary itself, with no gap or leftover
  // offset.
  layer.FrameStep(-10000.0f);
  for (int k = 0; k < 12; ++k) {
    const auto& seg = layer.Segments()[static_cast<size_t>((layer.FirstSegmentIndex() + k) % 12)];
    EXPECT_FLOAT_EQ(seg.position.x, -100.0f + 20.0f * k);
  }
}

}  // namespace
}  // namespace grondel::testing
