#include "world/SpawnController.h"

#include <algorithm>
#include <utility>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ClonePool.h"
#include "platform/scene/SceneManager.h"
#include "world/Utils.h"
#include "world/WorldSpeed.h"

namespace grondel {

void SpawnController::Describe(TypeBuilder<SpawnController>& t) {
  t.Field("groundLayerMask", &SpawnController::groundLayerMask)
      .Field("enemiesSpawn", &SpawnController::enemiesSpawn)
      .Field("enemiesParts", &SpawnController::enemiesParts)
      .Field("testEnemyPrefab", &SpawnController::testEnemyPrefab, Carrying("EnemyController", true))
      .Field("spawnEnemies", &SpawnController::spawnEnemies)
      .Field("obstaclesSpawn", &SpawnController::obstaclesSpawn)
      .Field("obstaclesParts", &SpawnController::obstaclesParts)
      .Field("testObstaclePrefab", &SpawnController::testObstaclePrefab, Carrying("ObstacleController", true))
      .Field("spawnObstacles", &SpawnController::spawnObstacles)
      .Field("bonusesSpawn", &SpawnController::bonusesSpawn);
  t.OnePerScene();
  // Its tiles come from the game controller, which forwards the ground's.
  t.NeedsInScene({"GameController"});
}
GRONDEL_REGISTER_COMPONENT(SpawnController);

// --- groups ---

SpawnController::SpawnGroupParams::SpawnGroupParams(SpawnMethod::Handler method, Ref<Entity> spawnEntity)
    : spawn(spawnEntity) {
  // The handler is the only thing that tells an enemy group from a bonus group; counting and
  // spacing are the same for both.
  spawnMethod.Subscribe(std::move(method));
}

void SpawnController::SpawnGroupParams::SpawnGroup(const grondel::SpawnGroup& newGroup, float x) {
  // Points into the environment's own list, so that list must stay in place while the group is
  // running.
  group = &newGroup;
  remainingSpawns = newGroup.count + Random::Range(-newGroup.countVariation, newGroup.countVariation);
  // Nothing at all, not even a single member in its place; `spawning` keeps what the caller set.
  if (remainingSpawns < 1) return;
  spawnMethod.Invoke(newGroup.prefabs, x, newGroup.yOffset);
  remainingSpawns -= 1;
  RandomizeDistanceToNext(x);
  SpawnVisible();
}

// Rounds the gap to whole units: a distance of 8 with a drawn offset of 1.3 gives 9, and from a
// base of 120 the next member belongs at 129. `group` must be set before the call.
void SpawnController::SpawnGroupParams::RandomizeDistanceToNext(float baseX) {
  const float d = static_cast<float>(
      math::RoundToInt(group->distance + Random::Range(-group->distanceVariation, group->distanceVariation)));
  distanceToNextSpawn = d;
  nextSpawnX = baseX + d;
}

// Places at once the members that belong at or left of the spawn point, so that none waits for a
// place already passed. With the first at 100, gaps of 10 and the spawn point at 125, members go
// to 110 and 120 now, and the one for 130 is left to FrameStep.
void SpawnController::SpawnGroupParams::SpawnVisible() {
  const Entity* limit = spawn.Get();
  const float visibleX = limit ? limit->Position().x : 0.0f;
  // The count also bounds the loop: with a gap of 0 nextSpawnX would never pass the limit.
  while (nextSpawnX <= visibleX && remainingSpawns >= 1) {
    spawnMethod.Invoke(group->prefabs, nextSpawnX, group->yOffset);
    RandomizeDistanceToNext(nextSpawnX);
    remainingSpawns -= 1;
  }
  spawning = remainingSpawns > 0;
}

// Waits until the world has moved by the drawn gap. nextSpawnX scrolls along with the ground, so a
// late frame does not stretch the spacing: from a member at 120 with a gap of 10, four steps of 3
// bring the countdown to -2 and nextSpawnX to 118, still 10 to the right of the earlier member if
// that scrolled to 108.
void SpawnController::SpawnGroupParams::FrameStep() {
  if (!spawning || !group) return;
  const float s = WorldSpeed::Get() * Time::DeltaTime();
  distanceToNextSpawn -= s;
  nextSpawnX -= s;
  if (distanceToNextSpawn <= 0.0f) {
    while (remainingSpawns >= 1) {
      spawnMethod.Invoke(group->prefabs, nextSpawnX, group->yOffset);
      RandomizeDistanceToNext(nextSpawnX);
      remainingSpawns -= 1;
      // Each gap is drawn afresh, without the overshoot, so a second member follows in the same
      // step only when its gap is 0 or less.
      if (distanceToNextSpawn > 0.0f) break;
    }
  }
  // Also ends a group whose drawn size was below 1, for which SpawnGroup returned early and left
  // `spawning` true.
  spawning = remainingSpawns > 0;
}

// Stops only the members still to come; those already placed stay. The remaining count may be left
// as it is, since SpawnGroup sets it anew.
void SpawnController::SpawnGroupParams::Cancel() {
  spawning = false;
  group = nullptr;
}

// --- life ---

void SpawnController::OnCreate() {
  instance = this;
  SetupSpawnGroups();
}

void SpawnController::OnDestroy() {
  // Another controller created later may have taken over `instance`, and that one must not be
  // cleared.
  if (instance == this) instance = nullptr;
}

// The handlers capture `this`, so these groups must not be handed to another controller or outlive
// this one.
void SpawnController::SetupSpawnGroups() {
  enemiesGroup = SpawnGroupParams(
      [this](const std::vector<const Template*>& templates, float x, float yOffset) { SpawnSingleEnemy(templates, x, yOffset); },
      enemiesSpawn);
  bonusesGroup = SpawnGroupParams(
      [this](const std::vector<const Template*>& templates, float x, float yOffset) { SpawnSingleBonus(templates, x, yOffset); },
      bonusesSpawn);
}

void SpawnController::LateFrameStep() {
  if (isGameOver) return;
  // An environment limited to one enemy never starts an enemy group, so there is nothing to
  // advance.
  if (!spawnOnlyOneEnemy) enemiesGroup.FrameStep();
  bonusesGroup.FrameStep();
}

// --- counters ---

void SpawnController::RandomizeFirstWaitTilesCount() {
  if (!environment) return;
  const int v = environment->firstTilesToNextSpawnVariation;
  // This is the wait before the first spawn, drawn when an environment or a run begins; the waits
  // between later spawns come from RandomizeWaitTilesCount.
  waitTilesCount = environment->firstTilesToNextSpawn + Random::Range(-v, v);
}

void SpawnController::RandomizeWaitTilesCount() {
  if (!environment) return;
  const int v = environment->tilesToNextSpawnVariation;
  waitTilesCount = environment->tilesToNextSpawn + Random::Range(-v, v);
}

void SpawnController::RandomizeBonusesFirstWaitTilesCount() {
  if (!environment) return;
  const int v = environment->bonusesFirstTilesToNextSpawnVariation;
  bonusesWaitTilesCount = environment->bonusesFirstTilesToNextSpawn + Random::Range(-v, v);
}

void SpawnController::RandomizeBonusesWaitTilesCount() {
  if (!environment) return;
  const int v = environment->bonusesTilesToNextSpawnVariation;
  bonusesWaitTilesCount = environment->bonusesTilesToNextSpawn + Random::Range(-v, v);
}

// --- the game controller's calls ---

void SpawnController::OnNewEnvironment(const EnvironmentType& newEnvironment) {
  // Only the address is kept, so the environment must outlive its use here.
  environment = &newEnvironment;
  // Copied again, so that a spawn point changed since OnCreate takes effect from this environment
  // on.
  enemiesGroup.spawn = enemiesSpawn;
  bonusesGroup.spawn = bonusesSpawn;
  RandomizeFirstWaitTilesCount();
  RandomizeBonusesFirstWaitTilesCount();
  // A running group belongs to the previous environment's list; without this its remaining members
  // would go on appearing in the new one.
  enemiesGroup.Cancel();
  bonusesGroup.Cancel();
  spawnOnlyOneEnemy = environment->spawnOnlyOneEnemy;
  // The single enemy is allowed once for each environment entered.
  onlyEnemySpawned = false;
}

void SpawnController::OnStartGame() {
  isGameOver = false;
  RandomizeFirstWaitTilesCount();
}

void SpawnController::OnGameOver() { isGameOver = true; }

void SpawnController::PrepareClones(const std::vector<EnvironmentType>& environments) {
  // A few of each, and each group member as many times as a group may have it, for the groups of the
  // last few spawns still on the screen.
  constexpr int SINGLES = 3;
  constexpr int GROUPS_ON_SCREEN = 3;
  TemplateNeeds needs;
  for (const EnvironmentType& e : environments) {
    for (const Template* t : e.enemiesPrefabs) needs.Need(t, SINGLES);
    for (const Template* t : e.obstaclesPrefabs) needs.Need(t, SINGLES);
    for (const auto* groups : {&e.enemiesGroups, &e.bonusesGroups}) {
      for (const SpawnGroup& g : *groups) {
        // Plans for the largest size a group may reach: a count of 3 with a variation of 1 gives
        // 4. The lower bound of 1 keeps zero or negative sizes out of the share.
        const int most = std::max(1, g.count + g.countVariation);
        for (const Template* t : g.prefabs) needs.Need(t, TemplateNeeds::Share(most, g.prefabs, t) * GROUPS_ON_SCREEN);
      }
    }
  }
  needs.Need(testEnemyPrefab, SINGLES);
  needs.Need(testObstaclePrefab, SINGLES);
  // Creation hooks may draw from the shared sequence (an obstacle's turn, a particle system's seed); a
  // clone taken later draws the same again as a new one would.
  const Random::KeepSequence keep;
  ClonePool& pool = ClonePool::Get();
  for (const auto& [t, n] : needs.List()) pool.Prepare(*t, n);
}

void SpawnController::OnNewTile(Entity& tile, TileType tileType) {
  // Tiles of every type count, but only plain ground can spawn. A wait that runs out over a pit
  // stays at or below 0 and is used on the next ground tile: with 2 left, a ground tile, an edge,
  // two pit tiles and an edge bring it to -3, and the ground tile after them spawns.
  waitTilesCount -= 1;
  bonusesWaitTilesCount -= 1;
  if (tileType != TileType::Ground || !environment) return;
  const float x = tile.Position().x;
  if (waitTilesCount <= 0) {
    // Drawn before the spawn is tried, so a new wait begins even if nothing gets placed, for
    // instance above a pit.
    RandomizeWaitTilesCount();
    Spawn(x);
  }
  if (bonusesWaitTilesCount <= 0) {
    RandomizeBonusesWaitTilesCount();
    SpawnBonus(x);
  }
}

// --- choices ---

void SpawnController::Spawn(float x) {
  if (ShouldSpawnEnemy()) {
    SpawnEnemy(x);
  } else if (spawnObstacles) {
    SpawnObstacle(x);
  }
}

bool SpawnController::ShouldSpawnEnemy() {
  // Overrides both switches. As the answer stays true after the single enemy has been used up, no
  // obstacles appear in such an environment either.
  if (spawnOnlyOneEnemy) return true;
  // Draws a random number only when there is a real choice. With an enemyChance of 0.3, a draw of
  // 0.2 gives an enemy and 0.5 an obstacle.
  if (spawnEnemies && spawnObstacles) return environment->enemyChance >= Random::Value();
  return spawnEnemies;
}

void SpawnController::SpawnEnemy(float x) {
  // The group chance is drawn only when the environment has groups.
  enemiesGroup.spawning = !environment->enemiesGroups.empty() &&
                          environment->enemiesGroupChance >= Random::Value() && !spawnOnlyOneEnemy;
  // The assignment above also ends a group still under way: its members yet to come are dropped,
  // whether a new group starts here or a single enemy is placed.
  if (enemiesGroup.spawning) {
    const int pick = Random::Range(0, static_cast<int>(environment->enemiesGroups.size()));
    enemiesGroup.SpawnGroup(environment->enemiesGroups[static_cast<size_t>(pick)], x);
    return;
  }
  if (spawnOnlyOneEnemy) {
    // Set before the trap check, so an only enemy that falls over a pit is not tried again.
    if (onlyEnemySpawned) return;
    onlyEnemySpawned = true;
  }
  SpawnSingleEnemy(environment->enemiesPrefabs, x, 0.0f);
}

void SpawnController::SpawnObstacle(float x) {
  // Obstacles get no trap check: they are sat on whatever the cast finds.
  if (testObstaclePrefab) {
    GenericSpawn(testObstaclePrefab, x, 0.0f, obstaclesSpawn.Get(), true);
  } else {
    GenericSpawnList(environment->obstaclesPrefabs, x, 0.0f, obstaclesSpawn.Get(), true);
  }
}

void SpawnController::SpawnBonus(float x) {
  // There is no chance to draw, so any environment with bonus groups starts one, and it replaces a
  // bonus group still running.
  bonusesGroup.spawning = !environment->bonusesGroups.empty();
  if (!bonusesGroup.spawning) return;
  const int pick = Random::Range(0, static_cast<int>(environment->bonusesGroups.size()));
  bonusesGroup.SpawnGroup(environment->bonusesGroups[static_cast<size_t>(pick)], x);
}

// The vertical offset goes unused because an enemy is seated on the ground. A group member that
// falls over a pit is skipped but still counts as one of the group, leaving a hole in the row.
void SpawnController::SpawnSingleEnemy(const std::vector<const Template*>& templates, float x, float /*yOffset*/) {
  const Entity* spawnEntity = enemiesSpawn.Get();
  const float y = spawnEntity ? spawnEntity->Position().y : 0.0f;
  if (CheckForTrap({x, y})) return;
  if (testEnemyPrefab) {
    GenericSpawn(testEnemyPrefab, x, 0.0f, enemiesSpawn.Get(), true);
  } else {
    GenericSpawnList(templates, x, 0.0f, enemiesSpawn.Get(), true);
  }
}

void SpawnController::SpawnSingleBonus(const std::vector<const Template*>& templates, float x, float yOffset) {
  // Bonuses are not seated, so they hang at the spawn point's height plus the group's offset, over
  // pits as well.
  GenericSpawnList(templates, x, yOffset, bonusesSpawn.Get(), false);
}

Entity* SpawnController::GenericSpawnList(const std::vector<const Template*>& templates, float x, float yOffset,
                                          Entity* spawnEntity, bool sitOnGround) {
  if (isGameOver || templates.empty()) return nullptr;
  const int pick = Random::Range(0, static_cast<int>(templates.size()));
  return GenericSpawn(templates[static_cast<size_t>(pick)], x, yOffset, spawnEntity, sitOnGround);
}

Entity* SpawnController::GenericSpawn(const Template* source, float x, float yOffset, Entity* spawnEntity,
                                      bool sitOnGround) {
  if (isGameOver || !source) return nullptr;
  const Vec3 base = spawnEntity ? spawnEntity->Position() : Vec3();
  Entity* clone = TakeClone(*source, Vec3(x, base.y + yOffset, base.z), spawnEntity);
  if (!clone) return nullptr;
  if (sitOnGround) SitObjectOnTheGround(*clone);
  return clone;
}

// --- casts ---

void SpawnController::SitObjectOnTheGround(Entity& entity) {
  PhysicsWorld& world = entity.GetEngine().System<PhysicsWorld>();
  const Vec3 position = entity.Position();

  CircleCollider* circle = nullptr;
  // A solid circle takes precedence over other colliders; trigger circles are passed over because
  // they do not rest on anything.
  for (const auto& c : entity.Components()) {
    auto* candidate = dynamic_cast<CircleCollider*>(c.get());
    if (candidate && !candidate->IsTrigger()) {
      circle = candidate;
      break;
    }
  }
  if (circle) {
    const Vec2 size = circle->GetBounds().Size();
    // The results go into a buffer shared with CheckForTrap, so they last only until the next
    // cast, and only the first n entries belong to this one. Taking the first solid hit relies on
    // the hits coming in order of distance.
    const int n = world.BoxCast(position.XY(), size, 0.0f, {0.0f, -1.0f}, Collider::UNLIMITED, groundLayerMask,
                                spawnCastResults);
    for (int i = 0; i < n; ++i) {
      const RaycastHit& hit = spawnCastResults[static_cast<size_t>(i)];
      if (hit.collider->IsTrigger()) continue;
      // The centroid is where the box's centre stands at contact. Taking off the offset turns it
      // into the entity's position: a centroid at y 5 with an offset of 1.5 puts the entity at
      // 3.5, plus the clearance.
      const Vec2 p = hit.centroid - circle->offset;
      entity.SetPosition(Vec3(p.x, p.y + SIT_CLEARANCE, position.z));
      return;
    }
    // With no ground below, the entity stays where it was spawned; the general collider branch is
    // not tried as well.
    return;
  }

  const auto* collider = entity.GetComponent<Collider>();
  if (!collider) return;
  const int n = collider->Cast({0.0f, -1.0f}, spawnCastResults);
  for (int i = 0; i < n; ++i) {
    const RaycastHit& hit = spawnCastResults[static_cast<size_t>(i)];
    if (hit.collider->IsTrigger()) continue;
    const Entity& other = hit.collider->GetEntity();
    // This cast is given no layer mask, so the tags pick out the ground. Pit tiles are accepted
    // too, which lets an obstacle above a pit sit on the pit tile.
    if (!other.CompareTag(GROUND_TAG) && !other.CompareTag(TRAP_EDGE_TAG) && !other.CompareTag(TRAP_TAG)) continue;
    entity.SetPosition(Vec3(hit.centroid.x, hit.centroid.y + SIT_CLEARANCE, position.z));
    return;
  }
}

// Looks at all hits below the point, triggers included, so a pit tile is found even when something
// else on the ground layers lies above it.
bool SpawnController::CheckForTrap(Vec2 position) {
  PhysicsWorld& world = GetEntity().GetEngine().System<PhysicsWorld>();
  const int n = world.Raycast(position, {0.0f, -1.0f}, Collider::UNLIMITED, groundLayerMask, spawnCastResults);
  for (int i = 0; i < n; ++i) {
    if (spawnCastResults[static_cast<size_t>(i)].collider->GetEntity().CompareTag(TRAP_TAG)) return true;
  }
  return false;
}

}  // namespace grondel
