/*
 * Reads gravity, solver iterations, the trigger switch for queries and the layer collisions from
 * two optional JSON files. The values gather in local copies that start from the world's present
 * settings, and reach the world together once the last check has passed. A key or a file that is
 * absent thus leaves its setting as it was.
 */
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "platform/data/DataError.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"

namespace grondel {

namespace {
constexpr double MAX_GRAVITY = 1e6;
}  // namespace

void PhysicsWorld::LoadSettings() {
  // Everything is read and checked before anything is applied, so a fault changes nothing.
  const std::string layersPath = DataPath("layers.json");
  Json collisions;
  std::error_code ec;
  // With an error code, exists() answers false where it would otherwise throw, so a path that
  // cannot be examined counts as a missing file.
  if (std::filesystem::exists(layersPath, ec)) {
    const Json layers = ReadJsonFile(layersPath);
    if (layers.is_object() && layers.contains("collisions")) collisions = layers["collisions"];
  }
  Vec2 gravity = Gravity();
  int velocity = velocityIterations;
  int position = positionIterations;
  bool hitTriggers = queriesHitTriggers;
  const std::string path = DataPath("physics.json");
  if (std::filesystem::exists(path, ec)) {
    const Json j = ReadJsonFile(path);
    if (!j.is_object()) throw DataError(path, "", "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string at = "/" + it.key();
      if (it.key() == "gravity") {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
          throw DataError(path, at, "expected [x, y] in world units per second squared");
        }
        // Read wide: 1e300 would become an infinite float. A million units/s² is far past any world.
        const double gx = (*it)[0].get<double>(), gy = (*it)[1].get<double>();
        // Turned round like this, the test also refuses a value that is not a number, as
        // comparisons with one are false.
        if (!(std::fabs(gx) <= MAX_GRAVITY && std::fabs(gy) <= MAX_GRAVITY)) {
          throw DataError(path, at, "each component of gravity lies between -1e6 and 1e6");
        }
        gravity = {static_cast<float>(gx), static_cast<float>(gy)};
      } else if (it.key() == "velocityIterations" || it.key() == "positionIterations") {
        // Checked at 64 bits before the value is narrowed: 4294967297 is refused here, while cut
        // to 32 bits it would read as 1.
        if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 100) {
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
  // The last call that can throw, which is why it comes before the assignments.
  if (!collisions.is_null()) CollisionMatrix::Load(collisions, layersPath);  // checks all before it changes
  SetGravity(gravity);
  velocityIterations = velocity;
  positionIterations = position;
  queriesHitTriggers = hitTriggers;
}

}  // namespace grondel
