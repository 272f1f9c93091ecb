#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/physics/Collision.h"
#include "progress/EnvironmentType.h"
#include "progress/SpawnGroup.h"
#include "world/TileType.h"

namespace grondel {

class Entity;
class Template;

/// Decides what is placed in the world and where: enemies, obstacles and floating bonuses. It counts the
/// new tiles the ground reports (forwarded by the game controller), not time or distance, and spawns only
/// on plain ground tiles: a spawn that falls due on a pit, its edge or an environment's end waits for the
/// next ground tile. Clones come from the current environment's templates, under the spawn entities of
/// their kind; enemies and obstacles are sat on the ground by downward casts, and no enemy is placed over
/// a pit. Groups spread their members over a distance: the first at the tile, the others as the world
/// scrolls. The spawner keeps no reference to what it made.
///
/// It also places any object on the ground (SitObjectOnTheGround, for the game controller's set-up) and
/// holds the parents of the debris of enemies and obstacles.
class SpawnController : public Component {
  GRONDEL_COMPONENT(SpawnController)
 public:
  static inline SpawnController* instance = nullptr;

  /// The groups in progress, one per category.
  class SpawnGroupParams {
   public:
    /// Creates one member: templates to choose from, x, height above the spawn entity.
    using SpawnMethod = Event<const std::vector<const Template*>&, float, float>;

    SpawnGroupParams() = default;
    SpawnGroupParams(SpawnMethod::Handler method, Ref<Entity> spawnEntity);

    /// Starts a group at x: its first member now, then those already on the visible side of the spawn
    /// entity. A group whose count comes out below 1 creates nothing.
    void SpawnGroup(const grondel::SpawnGroup& newGroup, float x);
    void SpawnVisible();
    void RandomizeDistanceToNext(float baseX);
    /// Carries the next member's place along with the world and creates the members that fall due.
    void FrameStep();
    /// Drops the members still to come.
    void Cancel();

    bool spawning = false;
    const grondel::SpawnGroup* group = nullptr;
    int remainingSpawns = 0;
    float distanceToNextSpawn = 0.0f;
    float nextSpawnX = 0.0f;
    SpawnMethod spawnMethod;
    Ref<Entity> spawn;
  };

  /// Layers of the ground tiles' colliders, for the casts.
  LayerMask groundLayerMask;
  /// Parent of spawned enemies; its y is their creation height and the height of the trap check, its x
  /// the visible limit of an enemy group.
  Ref<Entity> enemiesSpawn;
  /// Parent of the debris of destroyed enemies.
  Ref<Entity> enemiesParts;
  /// When set, every enemy created is a clone of it.
  const Template* testEnemyPrefab = nullptr;
  bool spawnEnemies = true;
  /// Parent of spawned obstacles; its y is their creation height.
  Ref<Entity> obstaclesSpawn;
  /// Parent of the debris of destroyed obstacles.
  Ref<Entity> obstaclesParts;
  /// When set, every obstacle created is a clone of it.
  const Template* testObstaclePrefab = nullptr;
  bool spawnObstacles = true;
  /// Parent of spawned bonuses; its y is their base height, its x the visible limit of a bonus group.
  Ref<Entity> bonusesSpawn;

  static constexpr int CAST_RESULTS = 4;
  /// What an object's own-shape cast may rest on.
  static constexpr const char* GROUND_TAG = "Ground";
  static constexpr const char* TRAP_EDGE_TAG = "TrapEdge";
  static constexpr const char* TRAP_TAG = "Trap";
  /// How far above the hit an object is placed, so that it starts just clear of the ground.
  static constexpr float SIT_CLEARANCE = 0.1f;

  /// Takes the environment's settings (the record must outlive the spawner's use of it, as the
  /// catalogue's entries do): both counters drawn from their first values, groups in progress
  /// cancelled, the single-enemy state reset.
  void OnNewEnvironment(const EnvironmentType& environment);
  /// Counts a new tile and spawns on it when a counter falls due and the tile is plain ground.
  void OnNewTile(Entity& tile, TileType tileType);
  /// Opens spawning for a run (the enemy-or-obstacle counter is drawn again, the bonus counter is not).
  void OnStartGame();
  /// Closes spawning; a group in progress stays frozen.
  void OnGameOver();

  /// Makes ahead, in the clone pool, as many clones of each template of these environments as may be
  /// out at once (two of each single enemy and obstacle, a group's largest size of each group member,
  /// and what they clone in their turn), so that a run spawns without allocating. The shared random
  /// sequence is left as it was: the game plays the same with the clones made ahead or not.
  void PrepareClones(const std::vector<EnvironmentType>& environments);

  /// Places an entity on the ground below it. With a solid circle collider: a box of the circle's bounds
  /// cast down from the entity's position against the ground layers; the entity goes to the first solid
  /// hit, less the circle's offset. Otherwise its own collider's shape is cast down; the first solid hit on
  /// a ground, pit-edge or pit tile places it with no offset taken off. Either way 0.1 above the hit, z
  /// unchanged; with no such hit (or no collider) it is not moved.
  void SitObjectOnTheGround(Entity& entity);
  /// Whether a ray straight down from the position meets a pit tile.
  bool CheckForTrap(Vec2 position);

  bool IsGameOver() const { return isGameOver; }
  int WaitTilesCount() const { return waitTilesCount; }
  int BonusesWaitTilesCount() const { return bonusesWaitTilesCount; }
  bool IsOnlyEnemySpawned() const { return onlyEnemySpawned; }
  const SpawnGroupParams& BonusesGroup() const { return bonusesGroup; }

  void OnCreate() override;
  void OnDestroy() override;
  void LateFrameStep() override;

 private:
  void SetupSpawnGroups();
  void RandomizeFirstWaitTilesCount();
  void RandomizeWaitTilesCount();
  void RandomizeBonusesFirstWaitTilesCount();
  void RandomizeBonusesWaitTilesCount();
  void Spawn(float x);
  void SpawnBonus(float x);
  bool ShouldSpawnEnemy();
  void SpawnEnemy(float x);
  void SpawnObstacle(float x);
  void SpawnSingleEnemy(const std::vector<const Template*>& templates, float x, float yOffset);
  void SpawnSingleBonus(const std::vector<const Template*>& templates, float x, float yOffset);
  Entity* GenericSpawn(const Template* source, float x, float yOffset, Entity* spawnEntity, bool sitOnGround);
  Entity* GenericSpawnList(const std::vector<const Template*>& templates, float x, float yOffset, Entity* spawnEntity,
                           bool sitOnGround);

  bool isGameOver = true;
  /// The current environment, an entry of the catalogue, which outlives the scene; none before the first.
  const EnvironmentType* environment = nullptr;
  int waitTilesCount = 0;
  int bonusesWaitTilesCount = 0;
  SpawnGroupParams enemiesGroup;
  SpawnGroupParams bonusesGroup;
  bool spawnOnlyOneEnemy = false;
  bool onlyEnemySpawned = false;
  std::array<RaycastHit, CAST_RESULTS> spawnCastResults{};
};

}  // namespace grondel
