/*
 * Checks a rig recipe and turns its bone names into indices, giving tables that run parallel to
 * the recipe's own lists. The bones must be finished before the parts and feet, because those look
 * their bones up in the table the first loop fills. The first failed check throws DataError with a
 * JSON pointer, so a caller gets a complete rig or none. Ramp and entry names are only checked for
 * being present; finding them in a palette is left to whoever draws the rig.
 */
#include "content/art/Rig.h"

#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {

void BoneRecipe::Describe(TypeBuilder<BoneRecipe>& t) {
  t.Field("name", &BoneRecipe::name)
      .Field("parent", &BoneRecipe::parent)
      .Field("position", &BoneRecipe::position)
      .Field("angle", &BoneRecipe::angle)
      .Field("length", &BoneRecipe::length);
}

void PartRecipe::Describe(TypeBuilder<PartRecipe>& t) {
  t.Field("name", &PartRecipe::name)
      .Field("bone", &PartRecipe::bone)
      .Field("shape", &PartRecipe::shape)
      .Field("points", &PartRecipe::points)
      .Field("radii", &PartRecipe::radii)
      .Field("ramp", &PartRecipe::ramp)
      .Field("entry", &PartRecipe::entry)
      .Field("depth", &PartRecipe::depth)
      .Field("group", &PartRecipe::group)
      .Field("shade", &PartRecipe::shade)
      .Field("bevel", &PartRecipe::bevel)
      .Field("hidden", &PartRecipe::hidden)
      .Field("crease", &PartRecipe::crease);
}

void RigRecipe::Describe(TypeBuilder<RigRecipe>& t) {
  t.Field("canvas", &RigRecipe::canvas)
      .Field("origin", &RigRecipe::origin)
      .Field("palette", &RigRecipe::palette)
      .Field("outline", &RigRecipe::outline)
      .Field("bones", &RigRecipe::bones)
      .Field("parts", &RigRecipe::parts)
      .Field("feet", &RigRecipe::feet)
      .Field("footHeight", &RigRecipe::footHeight)
      .Field("light", &RigRecipe::light);
}

Rig Rig::Load(const std::string& relativePath) {
  return FromRecipe(LoadRecipe<RigRecipe>(relativePath), DataPath(relativePath));
}

Rig Rig::FromRecipe(const RigRecipe& recipe, const std::string& file) {
  Rig rig;
  // Copied before anything else because FindBone reads the names from recipe_, not from the
  // argument.
  rig.recipe_ = recipe;
  const int n = static_cast<int>(recipe.bones.size());
  if (recipe.canvas.x < 1 || recipe.canvas.y < 1 || recipe.canvas.x > 512 || recipe.canvas.y > 512) {
    throw DataError(file, "/canvas", "a frame is 1 to 512 pixels on each side");
  }
  for (int i = 0; i < n; ++i) {
    const BoneRecipe& b = recipe.bones[static_cast<size_t>(i)];
    const std::string where = "/bones/" + std::to_string(i);
    if (b.name.empty()) throw DataError(file, where + "/name", "a bone needs a name");
    if (rig.FindBone(b.name) >= 0) throw DataError(file, where + "/name", "the bone \"" + b.name + "\" is defined twice");
    // -1 marks a root. Several bones may be roots.
    int parent = -1;
    if (!b.parent.empty()) {
      // Parents come first, which also rules out cycles.
      parent = rig.FindBone(b.parent);
      if (parent < 0) throw DataError(file, where + "/parent", "no bone \"" + b.parent + "\" before this one");
    }
    // The file order is already parent first, so order_ simply counts up: a chain of hip, thigh
    // and shin gives parents_ {-1, 0, 1} and order_ {0, 1, 2}.
    rig.parents_.push_back(parent);
    // FindBone sees only the bones checked so far, which is what makes a parent come first.
    rig.order_.push_back(i);
  }
  for (size_t i = 0; i < recipe.parts.size(); ++i) {
    const PartRecipe& p = recipe.parts[i];
    const std::string where = "/parts/" + std::to_string(i);
    if (p.name.empty()) throw DataError(file, where + "/name", "a part needs a name");
    // FindPart can't do this check: recipe_ already holds all the parts, so it would find the part
    // itself.
    for (size_t k = 0; k < i; ++k) {
      if (recipe.parts[k].name == p.name) throw DataError(file, where + "/name", "the part \"" + p.name + "\" is defined twice");
    }
    const int bone = rig.FindBone(p.bone);
    if (bone < 0) throw DataError(file, where + "/bone", "no bone \"" + p.bone + "\"");
    rig.partBones_.push_back(bone);
    // Radii stay at 0 for polygons, lines and dots, so giving them any is an error.
    size_t points = 1, radii = 0;
    switch (p.shape) {
      case PartShape::Capsule: points = 2; radii = 2; break;
      case PartShape::Ellipse: points = 1; radii = 2; break;
      case PartShape::Polygon: points = 3; break;
      case PartShape::Line: points = 2; break;
      case PartShape::Dot: points = 1; break;
    }
    const bool exact = p.shape == PartShape::Capsule || p.shape == PartShape::Ellipse || p.shape == PartShape::Dot;
    // Capsules, ellipses and dots need their exact number of points; polygons and lines only have
    // a minimum. A capsule with three points is refused, a line with five is accepted.
    if (exact ? p.points.size() != points : p.points.size() < points) {
      throw DataError(file, where + "/points", std::string(exact ? "expected " : "expected at least ") + std::to_string(points) + " points");
    }
    if (p.radii.size() != radii) throw DataError(file, where + "/radii", "expected " + std::to_string(radii) + " radii");
    // An entry makes any shape flat and frees it from needing a ramp. It may still name one, and
    // both are kept.
    const bool flat = p.shape == PartShape::Line || p.shape == PartShape::Dot || !p.entry.empty();
    if (flat && p.entry.empty()) throw DataError(file, where + "/entry", "lines and dots are drawn in one palette entry");
    if (!flat && p.ramp.empty()) throw DataError(file, where + "/ramp", "a shaded shape needs a ramp");
  }
  // The list may be empty, and the order of the recipe is kept.
  for (size_t i = 0; i < recipe.feet.size(); ++i) {
    const int bone = rig.FindBone(recipe.feet[i]);
    if (bone < 0) throw DataError(file, "/feet/" + std::to_string(i), "no bone \"" + recipe.feet[i] + "\"");
    rig.feet_.push_back(bone);
  }
  return rig;
}

// The loop is bounded by parents_, which grows during FromRecipe and is as long as the bone list
// once loading is done.
int Rig::FindBone(std::string_view name) const {
  for (size_t i = 0; i < parents_.size(); ++i) {
    if (recipe_.bones[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Returns -1 for an unknown name. Test for that before passing the result to PartBone, which
// indexes without a check.
int Rig::FindPart(std::string_view name) const {
  for (size_t i = 0; i < recipe_.parts.size(); ++i) {
    if (recipe_.parts[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace grondel::art
