#include <filesystem>

#include "platform/data/DataError.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"

namespace grondel {

void PhysicsWorld::LoadSettings() {
  // Everything is read and checked before anything is applied, so a fault changes nothing.
  const std::string layersPath = DataPath("layers.json");
  Json collisions;
  if (std::filesystem::exists(layersPath)) {
    const Json layers = ReadJsonFile(layersPath);
    if (layers.is_object() && layers.contains("collisions")) collisions = layers["collisions"];
  }
  Vec2 gravity = Gravity();
  int velocity = velocityIterations;
  int position = positionIterations;
  bool hitTriggers = queriesHitTriggers;
  const std::string path = DataPath("physics.json");
  if (std::filesystem::exists(path)) {
    const Json j = ReadJsonFile(path);
    if (!j.is_object()) throw DataError(path, "", "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string at = "/" + it.key();
      if (it.key() == "gravity") {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
          throw DataError(path, at, "expected [x, y] in world units per second squared");
        }
        gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
      } else if (it.key() == "velocityIterations" || it.key() == "positionIterations") {
        if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 100) {
          throw DataError(path, at, "expected a whole number from 1 to 100");
        }
        (it.key() == "velocityIterations" ? velocity : position) = it->get<int>();
      } else if (it.key() == "queriesHitTriggers") {
        if (!it->is_boolean()) throw DataError(path, at, "expected true or false");
        hitTriggers = it->get<bool>();
      } else {
        throw DataError(path, at, "unknown setting \"" + it.key() + "\"");
      }
    }
  }
  if (!collisions.is_null()) CollisionMatrix::Load(collisions, layersPath);  // checks all before it changes
  SetGravity(gravity);
  velocityIterations = velocity;
  positionIterations = position;
  queriesHitTriggers = hitTriggers;
}

}  // namespace grondel
