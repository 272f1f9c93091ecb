#include "platform/physics/PhysicsSettings.h"

#include <cmath>
#include <cstdint>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace grondel {

namespace {
constexpr double MAX_GRAVITY = 1e6;
}  // namespace

void PhysicsSettings::ReadFile(const std::string& path) {
  PhysicsSettings read = *this;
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
      if (!(std::fabs(gx) <= MAX_GRAVITY && std::fabs(gy) <= MAX_GRAVITY)) {
        throw DataError(path, at, "each component of gravity lies between -1e6 and 1e6");
      }
      read.gravity = {static_cast<float>(gx), static_cast<float>(gy)};
    } else if (it.key() == "velocityIterations" || it.key() == "positionIterations") {
      if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 100) {
        throw DataError(path, at, "expected a whole number from 1 to 100");
      }
      (it.key() == "velocityIterations" ? read.velocityIterations : read.positionIterations) = it->get<int>();
    } else if (it.key() == "queriesHitTriggers") {
      if (!it->is_boolean()) throw DataError(path, at, "expected true or false");
      read.queriesHitTriggers = it->get<bool>();
    } else {
      throw DataError(path, at, "unknown setting \"" + it.key() + "\"");
    }
  }
  *this = read;
}

}  // namespace grondel
