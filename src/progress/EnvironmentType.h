#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "progress/Trap.h"
#include "progress/BackgroundObjects.h"
#include "progress/SpawnGroup.h"

namespace grondel {

class AudioClip;
class Sprite;
class Template;

/// One stretch of the run: its colours, its ground with pits, and what is spawned on it. A run passes the
/// environments of GameData in order.
struct EnvironmentType {
  GRONDEL_RECORD(EnvironmentType)

  /// Continues the environment before it: its length counts towards the previous head's cumulatedLength
  /// and it starts no new landmark.
  bool continuation = false;
  /// A large background object that crosses the screen once during the environment and its
  /// continuations; optional.
  const Template* backgroundObjectPrefab = nullptr;
  /// Sky gradient.
  Color backgroundTopColor = Color::White();
  Color backgroundBottomColor = Color::White();
  /// The three silhouette layers, nearest first.
  Color layer1Color = Color::White();
  Color layer2Color = Color::White();
  Color layer3Color = Color::White();
  Color cloudsColor = Color::White();
  /// Far beyond any stretch of a run (a run of 100,000 tiles lasts hours): the bound of every tile count.
  static constexpr int MAX_TILES = 100000;

  /// Scattered objects of the two background layers, and the clouds.
  BackgroundObjects layer1BackgroundObjects;
  BackgroundObjects layer2BackgroundObjects;
  BackgroundObjects clouds;
  /// One is drawn at random for each plain ground tile; never empty.
  std::vector<Sprite*> groundSprites;
  /// The environment's last tile.
  Sprite* endSprite = nullptr;
  /// Ground tiles, the end tile included.
  int length = 20;
  /// Derived at start-up: for a head, its length plus those of the continuations right after it; for a
  /// continuation, its own length.
  int cumulatedLength = 0;
  /// Pits, in increasing order of start.
  std::vector<Trap> traps;
  /// Heard when the hero falls into one of its pits for good.
  AudioClip* trapSfx = nullptr;
  /// The edge tiles before and after a pit.
  Sprite* trapStartSprite = nullptr;
  Sprite* trapEndSprite = nullptr;
  /// One is drawn at random for each pit tile (and another for its inner layer); never empty when the
  /// environment has pits.
  std::vector<Sprite*> trapSprites;
  /// Small decorations a plain ground tile may carry; empty means never.
  std::vector<Sprite*> tinyObjectsSprites;
  /// A plain ground tile carries a tiny decoration when a random value in [0, 1] is at least this.
  float tinyObjectChances = 0.3f;
  /// Tiles before the first enemy or obstacle, and its random spread.
  int firstTilesToNextSpawn = 10;
  int firstTilesToNextSpawnVariation = 2;
  /// Tiles between later spawns, and spread.
  int tilesToNextSpawn = 10;
  int tilesToNextSpawnVariation = 2;
  /// Chance that a spawn is an enemy rather than an obstacle.
  float enemyChance = 0.5f;
  /// Chance that an enemy spawn is a group.
  float enemiesGroupChance = 0.5f;
  /// One single enemy in the whole environment (the nemesis's stretch); bonuses are not affected.
  bool spawnOnlyOneEnemy = false;
  /// Single enemies to choose from.
  std::vector<const Template*> enemiesPrefabs;
  /// Enemy groups to choose from; with none every enemy spawn is a single enemy.
  std::vector<SpawnGroup> enemiesGroups;
  /// Obstacles to choose from.
  std::vector<const Template*> obstaclesPrefabs;
  /// Tiles before the first bonus group, and spread; then between later bonus groups, and spread.
  int bonusesFirstTilesToNextSpawn = 10;
  int bonusesFirstTilesToNextSpawnVariation = 2;
  int bonusesTilesToNextSpawn = 10;
  int bonusesTilesToNextSpawnVariation = 2;
  /// Bonus groups to choose from; bonuses always come as groups, so with none there are no bonuses.
  std::vector<SpawnGroup> bonusesGroups;
};

}  // namespace grondel
