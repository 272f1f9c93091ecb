/*
 * Holds one row of 32 bits per layer, where bit b of row a says whether a and b meet. Set writes
 * both halves of a pair and Load builds a new table from the designer's lists, so rows a and b
 * agree about each other. Each change moves a counter on, by which the physics world notices that
 * its fixtures need refiltering.
 */
#include "platform/physics/CollisionMatrix.h"

#include "platform/data/DataError.h"

namespace grondel {
namespace {

uint32_t version = 0;

}  // namespace

std::array<uint32_t, Layers::COUNT>& CollisionMatrix::Rows() {
  // Built on the first call, so the table is full of ones whichever static initialiser asks for it
  // first.
  static std::array<uint32_t, Layers::COUNT> rows = [] {
    std::array<uint32_t, Layers::COUNT> r;
    r.fill(0xffffffffu);
    return r;
  }();
  return rows;
}

bool CollisionMatrix::Collides(int a, int b) {
  // Besides bad indices this guards the shift below, which is undefined for 32 or more.
  if (a < 0 || a >= Layers::COUNT || b < 0 || b >= Layers::COUNT) return false;
  return (Rows()[a] >> b) & 1u;
}

void CollisionMatrix::Set(int a, int b, bool collide) {
  if (a < 0 || a >= Layers::COUNT || b < 0 || b >= Layers::COUNT) return;
  auto& rows = Rows();
  if (collide) {
    // Set(2, 5, true) sets bit 5 of row 2 and bit 2 of row 5; with a equal to b both lines touch
    // the same bit.
    rows[a] |= 1u << b;
    rows[b] |= 1u << a;
  } else {
    rows[a] &= ~(1u << b);
    rows[b] &= ~(1u << a);
  }
  ++version;
}

LayerMask CollisionMatrix::MaskOf(int layer) {
  if (layer < 0 || layer >= Layers::COUNT) return {};
  return {Rows()[layer]};
}

void CollisionMatrix::Reset() {
  Rows().fill(0xffffffffu);
  ++version;
}

uint32_t CollisionMatrix::Version() { return version; }

void CollisionMatrix::Load(const Json& collisions, const std::string& file) {
  const std::string base = "/collisions";
  if (!collisions.is_object()) throw DataError(file, base, "expected an object of layer name to layer names");
  // Tells a layer with an empty list, which meets nothing, from a layer left out, which leaves
  // each pair to the other side.
  std::array<bool, Layers::COUNT> listed{};
  std::array<uint32_t, Layers::COUNT> lists{};
  for (auto it = collisions.begin(); it != collisions.end(); ++it) {
    const std::string at = base + "/" + it.key();
    const int layer = Layers::IndexOf(it.key());
    if (layer < 0) throw DataError(file, at, "unknown layer \"" + it.key() + "\"");
    if (!it->is_array()) throw DataError(file, at, "expected an array of layer names");
    uint32_t bits = 0;
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& name = (*it)[i];
      const std::string itemAt = at + "/" + std::to_string(i);
      if (!name.is_string()) throw DataError(file, itemAt, "expected a layer name");
      const int other = Layers::IndexOf(name.get<std::string>());
      if (other < 0) throw DataError(file, itemAt, "unknown layer \"" + name.get<std::string>() + "\"");
      bits |= 1u << other;
    }
    listed[layer] = true;
    lists[layer] = bits;
  }
  for (int a = 0; a < Layers::COUNT; ++a) {
    if (!listed[a]) continue;
    for (int b = 0; b < Layers::COUNT; ++b) {
      if (listed[b] && ((lists[a] >> b) & 1u) && !((lists[b] >> a) & 1u)) {
        throw DataError(file, base + "/" + Layers::NameOf(b),
                        "\"" + Layers::NameOf(a) + "\" collides with \"" + Layers::NameOf(b) +
                            "\", but the list of \"" + Layers::NameOf(b) + "\" does not name \"" + Layers::NameOf(a) +
                            "\"");
      }
    }
  }
  std::array<uint32_t, Layers::COUNT> rows;
  for (int a = 0; a < Layers::COUNT; ++a) {
    uint32_t row = 0;
    for (int b = 0; b < Layers::COUNT; ++b) {
      // If layer 1 lists just layer 2 and layer 3 has no list, 3 allows 1 but 1 does not allow 3,
      // so the bit stays clear in both rows.
      const bool aAllows = !listed[a] || ((lists[a] >> b) & 1u);
      const bool bAllows = !listed[b] || ((lists[b] >> a) & 1u);
      if (aAllows && bAllows) row |= 1u << b;
    }
    rows[a] = row;
  }
  Rows() = rows;
  ++version;
}

}  // namespace grondel
