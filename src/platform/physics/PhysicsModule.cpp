// Puts the physics world into the program and reads its designer settings: the collision matrix from
// data/layers.json and gravity and solver iterations from data/physics.json.

#include <filesystem>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"

namespace grondel {
namespace {

void ReadSettings(PhysicsWorld& world) {
  const std::string layersPath = DataPath("layers.json");
  if (std::filesystem::exists(layersPath)) {
    const Json layers = ReadJsonFile(layersPath);
    if (layers.is_object() && layers.contains("collisions")) {
      CollisionMatrix::Load(layers["collisions"], layersPath);
    }
  }
  const std::string path = DataPath("physics.json");
  if (!std::filesystem::exists(path)) return;
  const Json j = ReadJsonFile(path);
  if (!j.is_object()) throw DataError(path, "", "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string at = "/" + it.key();
    if (it.key() == "gravity") {
      if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        throw DataError(path, at, "expected [x, y] in world units per second squared");
      }
      world.SetGravity({(*it)[0].get<float>(), (*it)[1].get<float>()});
    } else if (it.key() == "velocityIterations" || it.key() == "positionIterations") {
      if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 100) {
        throw DataError(path, at, "expected a whole number from 1 to 100");
      }
      (it.key() == "velocityIterations" ? world.velocityIterations : world.positionIterations) = it->get<int>();
    } else if (it.key() == "queriesHitTriggers") {
      if (!it->is_boolean()) throw DataError(path, at, "expected true or false");
      world.queriesHitTriggers = it->get<bool>();
    } else {
      throw DataError(path, at, "unknown setting \"" + it.key() + "\"");
    }
  }
}

class PhysicsModule : public AppModule {
 public:
  PhysicsModule() { Register(this); }
  /// After input, before drawing: the world's Draw places interpolated bodies before anything is drawn.
  int Order() const override { return 10; }
  void Install(Engine& engine, const AppOptions&) override { ReadSettings(engine.System<PhysicsWorld>()); }
};

PhysicsModule module;

}  // namespace
}  // namespace grondel
