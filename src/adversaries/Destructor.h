#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class AudioClip;
class Entity;
class Material;
class Sprite;

/// Breaks the sprite of a destroyed enemy or obstacle into a grid of small pieces of the same texture,
/// each a physical body thrown away from whoever destroyed it. Every enemy and obstacle owns one, filled in
/// by the designer; `parent` is set by the owner at its creation.
///
/// The pieces come from one pool shared by every destructor of the process: 128 are made when the main
/// scene starts (SetupDebrisPool), taken last in, first out, and the pool grows by one fresh piece whenever
/// it is empty. Pieces are never destroyed while the scene lives; the cleaner and the pieces themselves
/// hand them back.
///
/// Pieces are cut from the sprite's texture rectangle at one texel per world unit, from the sprite's
/// pivot (a centred pivot for the game's obstacles and enemies); the entity's scale and rotation are not
/// taken into account.
struct Destructor {
  GRONDEL_RECORD(Destructor)

  /// Number of pieces made ahead when the scene starts.
  static constexpr int INITIAL_POOL_SIZE = 128;
  /// Name of the entity that holds the pool's pieces while they are not in use.
  static constexpr const char* POOL_PARENT_NAME = "Enemies Parts";
  static constexpr const char* DEFAULT_SHADER_NAME = "Grondel/Enemy Sprite";
  static constexpr const char* DEBRIS_TAG = "Debris";

  /// Parent of the pieces of this destruction (the spawner's parts entity of enemies or obstacles).
  Ref<Entity> parent;
  /// Physics layer given to the pieces.
  std::string debrisLayerName = "Debris";
  /// Nominal width and height of a piece, in texture pixels; the real size divides the sprite exactly.
  Vec2 debrisSize{8.0f, 8.0f};
  /// Each piece's throw direction is turned by a random angle in [-angleVariation, angleVariation] degrees.
  float angleVariation = 10.0f;
  /// Throw the pieces; when false they just fall.
  bool useDestructionForce = true;
  float dynamicDestructionForceMultiplier = 1.0f;
  float staticDestructionForceMultiplier = 1.0f;
  /// Material of the pieces; null uses the shared default made from "Grondel/Enemy Sprite".
  Material* debrisMaterial = nullptr;
  /// One of them, at random, is played at each destruction.
  std::vector<AudioClip*> sfxs;

  /// Breaks the sprite of `objectToDestruct` into pieces pushed away from `initiatorPosition`. Pieces of
  /// a static destruction stay where they land; the others slide away with the world. The caller destroys
  /// the entity itself afterwards. A sprite no larger than half a piece in either direction gives no
  /// pieces (the sound still plays); an entity without a sprite gives none either.
  void Destruct(Entity& objectToDestruct, Vec2 initiatorPosition, bool staticDestruction, float destructionForce);
  void DynamicDestruct(Entity& objectToDestruct, Vec2 initiatorPosition, float destructionForce) {
    Destruct(objectToDestruct, initiatorPosition, false, destructionForce);
  }
  void StaticDestruct(Entity& objectToDestruct, Vec2 initiatorPosition, float destructionForce) {
    Destruct(objectToDestruct, initiatorPosition, true, destructionForce);
  }

  /// The push of one piece at `position` (z is 0): strongest next to the initiator, nothing from
  /// maxForceDistance on. A piece neither at least 1 unit to the right of the initiator nor at least 1 unit
  /// above it is pushed as if it lay 20 units straight to its right. Turned by a random angle within
  /// angleVariation and scaled by a random factor in [0.5, 1.2].
  Vec3 CalcDestructionForce(Vec2 initiatorPosition, Vec2 position, float destructionForce) const;

  /// Columns and rows of pieces for a texture rectangle of that size, and the size of each piece.
  struct Grid {
    int columns = 0;
    int rows = 0;
    Vec2 pieceSize;
  };
  Grid CalcGrid(Vec2 rectSize) const;

  /// Prepares the pool for a newly loaded scene: forgets the pieces of the scene before and makes 128
  /// under the entity "Enemies Parts" (at the root when the scene has none).
  static void SetupDebrisPool();
  /// The last piece handed back, or a new one when the pool is empty (the new one is not pooled until
  /// it is handed back).
  static Entity* GetDebrisFromPool();
  /// A new inactive piece "Debris N", tagged "Debris", with its renderer, collider, body and controller.
  static Entity* CreateNewObject();
  /// Deactivates the piece, takes its sprite away and puts it on the pool. A piece already in the pool is
  /// left alone, so it can never be handed out twice.
  static void ReturnDebrisToPool(Entity& debris);
  /// Pieces waiting in the pool (tests, the benchmark).
  static int PooledCount();

 private:
  float maxForceDistance = 40.0f;

  void PlaySfx() const;
};

}  // namespace grondel
