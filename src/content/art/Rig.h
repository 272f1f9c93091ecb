#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel::art {

/// One joint of a rig. Its position is given in its parent's frame (x along the parent bone, y to its
/// left), its angle in degrees counter-clockwise from the parent's direction; a root bone uses frame
/// space (x forward, y up, origin on the ground under the figure).
struct BoneRecipe {
  GRONDEL_RECORD(BoneRecipe)
  std::string name;
  std::string parent;
  Vec2 position;
  float angle = 0.0f;
  float length = 0.0f;
};

/// What a part's points describe.
enum class PartShape { Capsule, Ellipse, Polygon, Line, Dot };
constexpr auto EnumNames(PartShape*) {
  return std::array{EnumName<PartShape>{"Capsule", PartShape::Capsule}, EnumName<PartShape>{"Ellipse", PartShape::Ellipse},
                    EnumName<PartShape>{"Polygon", PartShape::Polygon}, EnumName<PartShape>{"Line", PartShape::Line},
                    EnumName<PartShape>{"Dot", PartShape::Dot}};
}

/// A shape fixed to a bone, in the bone's frame. Capsules run from points[0] to points[1] with radii[0]
/// and radii[1]; an ellipse sits at points[0] with the half axes radii; a polygon is its points; a line
/// joins its points with one-pixel strokes; a dot is one pixel at points[0].
struct PartRecipe {
  GRONDEL_RECORD(PartRecipe)
  std::string name;
  std::string bone;
  PartShape shape = PartShape::Capsule;
  std::vector<Vec2> points;
  std::vector<float> radii;
  /// Shaded shapes take their shades from this ramp of the palette...
  std::string ramp;
  /// ...flat ones (lines, dots, or any shape when set) this one entry.
  std::string entry;
  /// Drawing order: higher is nearer the viewer.
  int depth = 0;
  /// Parts of one group (a limb, the sword) meet without a crease between them.
  std::string group;
  /// Added to the lighting value: negative for the far limbs, which sit in the body's shade.
  float shade = 0.0f;
  /// Width in pixels of a polygon's rounded rim.
  float bevel = 1.5f;
  /// Hidden parts are drawn only by the poses that show them (an open mouth, a clenched fist).
  bool hidden = false;
  /// Whether the part darkens the rim of what it covers, so that it reads in front of it.
  bool crease = true;
};

/// A rig file of data/art: the picture each frame is drawn into, the palette, the bones and the parts.
struct RigRecipe {
  GRONDEL_RECORD(RigRecipe)
  /// Size in pixels of a frame's picture.
  Vec2 canvas{64.0f, 64.0f};
  /// Pixel of the picture (from its top-left corner) where the frame-space origin lies.
  Vec2 origin{32.0f, 56.0f};
  std::string palette;
  /// Palette entry of the silhouette's outline.
  std::string outline = "outline";
  std::vector<BoneRecipe> bones;
  std::vector<PartRecipe> parts;
  /// Bones whose lowest end a planted pose puts at `footHeight` above the ground.
  std::vector<std::string> feet;
  float footHeight = 1.0f;
  /// Direction towards the light (x forward, y up, z towards the viewer): a figure is lit from above on
  /// the side it faces, so its face and chest catch the light.
  Vec3 light{0.5f, 0.62f, 0.6f};
};

/// A bone's frame in frame space.
struct BoneFrame {
  Vec2 origin;
  /// Unit vector along the bone.
  Vec2 axis{1.0f, 0.0f};
  Vec2 end;
  /// A point given in the bone's frame.
  Vec2 ToFrame(Vec2 local) const { return origin + axis * local.x + Vec2{-axis.y, axis.x} * local.y; }
};

/// The checked skeleton of a rig recipe: bones in an order where parents come first.
class Rig {
 public:
  static Rig FromRecipe(const RigRecipe& recipe, const std::string& file);
  static Rig Load(const std::string& relativePath);

  const RigRecipe& Recipe() const { return recipe_; }
  int BoneCount() const { return static_cast<int>(recipe_.bones.size()); }
  /// The bone of a name, or -1.
  int FindBone(std::string_view name) const;
  int FindPart(std::string_view name) const;
  int ParentOf(int bone) const { return parents_[static_cast<size_t>(bone)]; }
  /// Bone indices with every parent before its children.
  const std::vector<int>& Order() const { return order_; }
  int PartBone(int part) const { return partBones_[static_cast<size_t>(part)]; }
  const std::vector<int>& Feet() const { return feet_; }

 private:
  RigRecipe recipe_;
  std::vector<int> parents_;
  std::vector<int> order_;
  std::vector<int> partBones_;
  std::vector<int> feet_;
};

}  // namespace grondel::art
