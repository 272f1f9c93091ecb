#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/art/Rig.h"
#include "platform/data/FieldCodec.h"

namespace grondel::art {

/// Named numbers given as a JSON object ({"forearmF": 40, "thighB": 200}), in the file's order.
struct NamedValues {
  std::vector<std::pair<std::string, float>> values;
};

/// A key pose of a rig: bone angles (the bone's local angle, replacing the rest angle), a shift of the
/// whole figure, drawing-order changes and parts to show or hide. A pose may start from another one.
struct PoseRecipe {
  GRONDEL_RECORD(PoseRecipe)
  std::string name;
  std::string base;
  /// Moves the root bone, in pixels; added to the base pose's shift.
  Vec2 offset;
  NamedValues angles;
  /// Bone angles as directions in frame space (0 forward, 90 up), whatever the parents do: the easy way
  /// to aim a sword or plant a leg. Applied after `angles`.
  NamedValues world;
  /// Moves the figure up or down so that its lowest foot rests on the ground.
  bool plant = false;
  /// Part name to drawing order.
  NamedValues depths;
  std::vector<std::string> show;
  std::vector<std::string> hide;
};

/// A pose resolved against its rig: one value per bone and per part.
struct Pose {
  std::vector<float> angles;
  Vec2 offset;
  std::vector<int> depths;
  std::vector<bool> visible;

  /// The rest pose of the rig.
  static Pose Rest(const Rig& rig);
  /// Blends bone angles (the short way round) and the shift linearly; drawing order and visibility come
  /// from `a`.
  static Pose Lerp(const Pose& a, const Pose& b, float t);
  bool operator==(const Pose&) const = default;
};

/// Every pose of a poses file, resolved. Bases must come before the poses that use them.
class PoseBook {
 public:
  static PoseBook FromRecipes(const Rig& rig, const std::vector<PoseRecipe>& recipes, const std::string& file,
                              const std::string& pointer);
  /// The pose of a name, or null.
  const Pose* Find(const std::string& name) const;
  const std::vector<std::pair<std::string, Pose>>& All() const { return poses_; }

 private:
  std::vector<std::pair<std::string, Pose>> poses_;
};

/// The bone frames of a pose.
std::vector<BoneFrame> PoseBones(const Rig& rig, const Pose& pose);

}  // namespace grondel::art

namespace grondel {

template <>
struct FieldCodec<art::NamedValues> {
  static void Read(const Json& j, art::NamedValues& out, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail(std::string("expected an object of names and numbers, got ") + JsonKind(j));
    art::NamedValues values;
    for (auto it = j.begin(); it != j.end(); ++it) {
      ReadContext::Step step(ctx, it.key());
      if (!it->is_number()) ctx.Fail(std::string("expected a number, got ") + JsonKind(*it));
      values.values.emplace_back(it.key(), it->get<float>());
    }
    out = std::move(values);
  }
  static void Write(const art::NamedValues& v, OrderedJson& out) {
    out = OrderedJson::object();
    for (const auto& [name, value] : v.values) out[name] = value;
  }
};

}  // namespace grondel
