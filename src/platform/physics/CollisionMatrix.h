#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Layers.h"
#include "platform/core/TypeInfo.h"

namespace grondel {

/// Which layers collide with which: a symmetric 32 x 32 table, every pair colliding until designer data
/// says otherwise. Contacts (collisions and triggers alike) only happen between colliding layers; queries
/// take their own layer mask instead.
class CollisionMatrix {
 public:
  static bool Collides(int layerA, int layerB);
  static void Set(int layerA, int layerB, bool collide);
  /// The layers that `layer` collides with.
  static LayerMask MaskOf(int layer);
  /// Every pair collides again.
  static void Reset();
  /// Grows whenever the table changes, so that the physics world can refilter its colliders.
  static uint32_t Version();

  /// Reads the "collisions" object of the layer file: each named layer lists the layers it collides
  /// with; a layer left out collides with everything that does not leave it out. Lists must agree (a
  /// layer naming another that has a list of its own must be named back). Replaces the whole table;
  /// throws DataError naming `file` and the JSON pointer of a fault, and then changes nothing.
  static void Load(const Json& collisions, const std::string& file);

 private:
  static std::array<uint32_t, Layers::COUNT>& Rows();
};

}  // namespace grondel
