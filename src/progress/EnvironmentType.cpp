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
      .Field("length", &EnvironmentType::length)
      .Field("traps", &EnvironmentType::traps)
      .Field("tinyObjectChances", &EnvironmentType::tinyObjectChances)
      .Field("firstTilesToNextSpawn", &EnvironmentType::firstTilesToNextSpawn)
      .Field("firstTilesToNextSpawnVariation", &EnvironmentType::firstTilesToNextSpawnVariation)
      .Field("tilesToNextSpawn", &EnvironmentType::tilesToNextSpawn)
      .Field("tilesToNextSpawnVariation", &EnvironmentType::tilesToNextSpawnVariation)
      .Field("enemyChance", &EnvironmentType::enemyChance)
      .Field("enemiesGroupChance", &EnvironmentType::enemiesGroupChance)
      .Field("spawnOnlyOneEnemy", &EnvironmentType::spawnOnlyOneEnemy)
      .Field("enemiesPrefabs", &EnvironmentType::enemiesPrefabs)
      .Field("enemiesGroups", &EnvironmentType::enemiesGroups)
      .Field("obstaclesPrefabs", &EnvironmentType::obstaclesPrefabs)
      .Field("bonusesFirstTilesToNextSpawn", &EnvironmentType::bonusesFirstTilesToNextSpawn)
      .Field("bonusesFirstTilesToNextSpawnVariation", &EnvironmentType::bonusesFirstTilesToNextSpawnVariation)
      .Field("bonusesTilesToNextSpawn", &EnvironmentType::bonusesTilesToNextSpawn)
      .Field("bonusesTilesToNextSpawnVariation", &EnvironmentType::bonusesTilesToNextSpawnVariation)
      .Field("bonusesGroups", &EnvironmentType::bonusesGroups);
}

}  // namespace grondel
