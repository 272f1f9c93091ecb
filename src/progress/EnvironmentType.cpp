#include "progress/EnvironmentType.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void EnvironmentType::Describe(TypeBuilder<EnvironmentType>& t) {
  t.Field("continuation", &EnvironmentType::continuation)
      .Field("backgroundObjectPrefab", &EnvironmentType::backgroundObjectPrefab)
      .Field("backgroundTopColor", &EnvironmentType::backgroundTopColor)
      .Field("backgroundBottomColor", &EnvironmentType::backgroundBottomColor)
      .Field("layer1Color", &EnvironmentType::layer1Color)
      .Field("layer2Color", &EnvironmentType::layer2Color)
      .Field("layer3Color", &EnvironmentType::layer3Color)
      .Field("cloudsColor", &EnvironmentType::cloudsColor)
      .Field("length", &EnvironmentType::length, 0, MAX_TILES)
      .Field("traps", &EnvironmentType::traps)
      .Field("tinyObjectChances", &EnvironmentType::tinyObjectChances, 0.0f, 1.0f)
      .Field("firstTilesToNextSpawn", &EnvironmentType::firstTilesToNextSpawn, 0, MAX_TILES)
      .Field("firstTilesToNextSpawnVariation", &EnvironmentType::firstTilesToNextSpawnVariation, 0, MAX_TILES)
      .Field("tilesToNextSpawn", &EnvironmentType::tilesToNextSpawn, 0, MAX_TILES)
      .Field("tilesToNextSpawnVariation", &EnvironmentType::tilesToNextSpawnVariation, 0, MAX_TILES)
      .Field("enemyChance", &EnvironmentType::enemyChance)
      .Field("enemiesGroupChance", &EnvironmentType::enemiesGroupChance)
      .Field("spawnOnlyOneEnemy", &EnvironmentType::spawnOnlyOneEnemy)
      .Field("enemiesPrefabs", &EnvironmentType::enemiesPrefabs)
      .Field("enemiesGroups", &EnvironmentType::enemiesGroups)
      .Field("obstaclesPrefabs", &EnvironmentType::obstaclesPrefabs)
      .Field("bonusesFirstTilesToNextSpawn", &EnvironmentType::bonusesFirstTilesToNextSpawn, 0, MAX_TILES)
      .Field("bonusesFirstTilesToNextSpawnVariation", &EnvironmentType::bonusesFirstTilesToNextSpawnVariation, 0, MAX_TILES)
      .Field("bonusesTilesToNextSpawn", &EnvironmentType::bonusesTilesToNextSpawn, 0, MAX_TILES)
      .Field("bonusesTilesToNextSpawnVariation", &EnvironmentType::bonusesTilesToNextSpawnVariation, 0, MAX_TILES)
      .Field("bonusesGroups", &EnvironmentType::bonusesGroups);
}

}  // namespace grondel
