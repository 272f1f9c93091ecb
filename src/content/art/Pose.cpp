/*
 * Builds named poses for a rig and turns a pose into bone positions. A pose holds a local angle
 * for each bone and a depth and visibility for each part, in the rig's own order, so indices from
 * FindBone and FindPart fit directly. FromRecipes starts from the rest pose or an earlier one and
 * applies offset, angles, world angles, planting, depths and visibility in turn. Planting calls
 * PoseBones and so needs the final angles.
 */
#include "content/art/Pose.h"

#include <algorithm>
#include <cmath>

#include "platform/data/DataError.h"

namespace grondel::art {

void PoseRecipe::Describe(TypeBuilder<PoseRecipe>& t) {
  t.Field("name", &PoseRecipe::name)
      .Field("base", &PoseRecipe::base)
      .Field("offset", &PoseRecipe::offset)
      .Field("angles", &PoseRecipe::angles)
      .Field("world", &PoseRecipe::world)
      .Field("plant", &PoseRecipe::plant)
      .Field("depths", &PoseRecipe::depths)
      .Field("show", &PoseRecipe::show)
      .Field("hide", &PoseRecipe::hide);
}

Pose Pose::Rest(const Rig& rig) {
  Pose p;
  for (const BoneRecipe& b : rig.Recipe().bones) p.angles.push_back(b.angle);
  for (const PartRecipe& part : rig.Recipe().parts) {
    p.depths.push_back(part.depth);
    p.visible.push_back(!part.hidden);
  }
  return p;
}

// Blends only the angles and the offset. Depths and visibility come from `a` for every t, even at
// 1.
Pose Pose::Lerp(const Pose& a, const Pose& b, float t) {
  Pose out = a;
  for (size_t i = 0; i < out.angles.size() && i < b.angles.size(); ++i) {
    // The short way round: poses are keyed often enough that no swing between two keys exceeds half a
    // turn (a full spin is keyed at every quarter).
    float delta = std::fmod(b.angles[i] - a.angles[i], 360.0f);
    // fmod leaves the difference between -360 and 360, so one correction is enough. From 350 to 10
    // it is -340, which becomes 20, and halfway the angle is 360; results are not wrapped back.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    out.angles[i] = a.angles[i] + delta * t;
  }
  out.offset = a.offset + (b.offset - a.offset) * t;
  return out;
}

PoseBook PoseBook::FromRecipes(const Rig& rig, const std::vector<PoseRecipe>& recipes, const std::string& file,
                               const std::string& pointer) {
  PoseBook book;
  for (size_t i = 0; i < recipes.size(); ++i) {
    const PoseRecipe& r = recipes[i];
    const std::string where = pointer + "/" + std::to_string(i);
    if (r.name.empty()) throw DataError(file, where + "/name", "a pose needs a name");
    if (book.Find(r.name)) throw DataError(file, where + "/name", "the pose \"" + r.name + "\" is defined twice");
    Pose pose = Pose::Rest(rig);
    if (!r.base.empty()) {
      const Pose* base = book.Find(r.base);
      if (!base) throw DataError(file, where + "/base", "no pose \"" + r.base + "\" before this one");
      // Copied at once, because the pointer leads into the book's vector and may dangle when the
      // next pose is added.
      pose = *base;
    }
    // The offset adds to the base's, while the angles below replace the base's.
    pose.offset += r.offset;
    for (const auto& [bone, angle] : r.angles.values) {
      const int b = rig.FindBone(bone);
      if (b < 0) throw DataError(file, where + "/angles/" + bone, "no bone \"" + bone + "\"");
      pose.angles[static_cast<size_t>(b)] = angle;
    }
    // World angles come after the local ones, so they win for a bone named in both.
    if (!r.world.values.empty()) {
      std::vector<float> worldAngles(pose.angles.size(), 0.0f);
      std::vector<const float*> wanted(pose.angles.size(), nullptr);
      for (const auto& [bone, angle] : r.world.values) {
        const int b = rig.FindBone(bone);
        if (b < 0) throw DataError(file, where + "/world/" + bone, "no bone \"" + bone + "\"");
        wanted[static_cast<size_t>(b)] = &angle;
      }
      // Parents must come before their children in this order, since each bone reads its parent's
      // finished world angle.
      for (const int i : rig.Order()) {
        const int parent = rig.ParentOf(i);
        const float parentAngle = parent < 0 ? 0.0f : worldAngles[static_cast<size_t>(parent)];
        // Converts to an angle relative to the parent: wanted 90 under a parent at 30 gives 60.
        // Bones not listed keep their local angle and turn with their parent.
        if (wanted[static_cast<size_t>(i)]) pose.angles[static_cast<size_t>(i)] = *wanted[static_cast<size_t>(i)] - parentAngle;
        worldAngles[static_cast<size_t>(i)] = parentAngle + pose.angles[static_cast<size_t>(i)];
      }
    }
    if (r.plant) {
      if (rig.Feet().empty()) throw DataError(file, where + "/plant", "the rig names no feet to plant");
      // These positions already contain the offset, so subtracting the lowest foot point cancels
      // it, and the recipe's own y has to be added again. With footHeight 2, lowest 5 and an
      // offset y of 3, the shift is 2 - 5 + 3 = 0, and the foot stays at 5, which is 3 above its
      // ground height.
      const std::vector<BoneFrame> bones = PoseBones(rig, pose);
      float lowest = 1e9f;
      for (const int foot : rig.Feet()) {
        lowest = std::min({lowest, bones[static_cast<size_t>(foot)].origin.y, bones[static_cast<size_t>(foot)].end.y});
      }
      // The pose's own offset then lifts it off the ground (a flight phase of the run).
      pose.offset.y += rig.Recipe().footHeight - lowest + r.offset.y;
    }
    for (const auto& [part, depth] : r.depths.values) {
      const int p = rig.FindPart(part);
      if (p < 0) throw DataError(file, where + "/depths/" + part, "no part \"" + part + "\"");
      pose.depths[static_cast<size_t>(p)] = static_cast<int>(std::lround(depth));
    }
    auto setVisible = [&](const std::vector<std::string>& names, const char* key, bool visible) {
      for (size_t k = 0; k < names.size(); ++k) {
        const int p = rig.FindPart(names[k]);
        if (p < 0) throw DataError(file, where + "/" + key + "/" + std::to_string(k), "no part \"" + names[k] + "\"");
        pose.visible[static_cast<size_t>(p)] = visible;
      }
    };
    setVisible(r.show, "show", true);
    // Runs after `show`, so a part named in both lists ends up hidden.
    setVisible(r.hide, "hide", false);
    book.poses_.emplace_back(r.name, std::move(pose));
  }
  return book;
}

// Returns a pointer into the book, valid only while the book lives and gains no poses; null when
// the name is unknown.
const Pose* PoseBook::Find(const std::string& name) const {
  for (const auto& [n, pose] : poses_) {
    if (n == name) return &pose;
  }
  return nullptr;
}

std::vector<BoneFrame> PoseBones(const Rig& rig, const Pose& pose) {
  std::vector<BoneFrame> frames(static_cast<size_t>(rig.BoneCount()));
  std::vector<float> worldAngles(frames.size(), 0.0f);
  for (const int i : rig.Order()) {
    const BoneRecipe& b = rig.Recipe().bones[static_cast<size_t>(i)];
    const int parent = rig.ParentOf(i);
    const float localAngle = pose.angles[static_cast<size_t>(i)];
    BoneFrame& f = frames[static_cast<size_t>(i)];
    float angle = localAngle;
    if (parent < 0) {
      // Only bones without a parent take the pose's offset; the others receive it through their
      // parent's frame, so adding it there would count it twice.
      f.origin = b.position + pose.offset;
    } else {
      const BoneFrame& pf = frames[static_cast<size_t>(parent)];
      f.origin = pf.ToFrame(b.position);
      angle += worldAngles[static_cast<size_t>(parent)];
    }
    // Stored for the children, which add their local angle to it.
    worldAngles[static_cast<size_t>(i)] = angle;
    const float rad = angle * math::DEG2RAD;
    f.axis = {std::cos(rad), std::sin(rad)};
    // At a world angle of 90 the axis is (0, 1), so a bone of length 10 ends 10 above its origin.
    f.end = f.origin + f.axis * b.length;
  }
  return frames;
}

}  // namespace grondel::art
