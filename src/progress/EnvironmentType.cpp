#include "progress/EnvironmentType.h"

#include "platform/data/FieldCodec.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"

namespace grondel {

void EnvironmentType::Describe(TypeBuilder<EnvironmentType>& t) {
  t.Field("continuation", &EnvironmentType::continuation)
      .Field("backgroundObjectPrefab", &EnvironmentType::backgroundObjectPrefab, OPTIONAL_REF)
      .Field("backgroundTopColor", &EnvironmentType::backgroundTopColor)
      .Field("backgroundBottomColor", &EnvironmentType::backgroundBottomColor)
      .Field("layer1Color", &EnvironmentType::layer1Color)
      .Field("layer2Color", &EnvironmentType::layer2Color)
      .Field("layer3Color", &EnvironmentType::layer3Color)
      .Field("cloudsColor", &EnvironmentType::cloudsColor)
      .Field("layer1BackgroundObjects", &EnvironmentType::layer1BackgroundObjects)
      .Field("layer2BackgroundObjects", &EnvironmentType::layer2BackgroundObjects)
      .Field("clouds", &EnvironmentType::clouds)
      .Field("groundSprites", &EnvironmentType::groundSprites)
      .Field("endSprite", &EnvironmentType::endSprite)
      .Field("length", &EnvironmentType::length, 0, MAX_TILES)
      .Field("traps", &EnvironmentType::traps)
      .Field("trapSfx", &EnvironmentType::trapSfx)
      .Field("trapStartSprite", &EnvironmentType::trapStartSprite)
      .Field("trapEndSprite", &EnvironmentType::trapEndSprite)
      .Field("trapSprites", &EnvironmentType::trapSprites)
      .Field("tinyObjectsSprites", &EnvironmentType::tinyObjectsSprites)
      .Field("tinyObjectChances", &EnvironmentType::tinyObjectChances, 0.0f, 1.0f)
      .Field("firstTilesToNextSpawn", &EnvironmentType::firstTilesToNextSpawn, 0, MAX_TILES)
      .Field("firstTilesToNextSpawnVariation", &EnvironmentType::firstTilesToNextSpawnVariation, 0, MAX_TILES)
      .Field("tilesToNextSpawn", &EnvironmentType::tilesToNextSpawn, 0, MAX_TILES)
      .Field("tilesToNextSpawnVariation", &EnvironmentType::tilesToNextSpawnVariation, 0, MAX_TILES)
      .Field("enemyChance", &EnvironmentType::enemyChance)
      .Field("enemiesGroupChance", &EnvironmentType::enemiesGroupChance)
      .Field("spawnOnlyOneEnemy", &EnvironmentType::spawnOnlyOneEnemy)
      .Field("enemiesPrefabs", &EnvironmentType::enemiesPrefabs, Carrying("EnemyController"))
      .Field("enemiesGroups", &EnvironmentType::enemiesGroups)
      .Field("obstaclesPrefabs", &EnvironmentType::obstaclesPrefabs, Carrying("ObstacleController"))
      .Field("bonusesFirstTilesToNextSpawn", &EnvironmentType::bonusesFirstTilesToNextSpawn, 0, MAX_TILES)
      .Field("bonusesFirstTilesToNextSpawnVariation", &EnvironmentType::bonusesFirstTilesToNextSpawnVariation, 0, MAX_TILES)
      .Field("bonusesTilesToNextSpawn", &EnvironmentType::bonusesTilesToNextSpawn, 0, MAX_TILES)
      .Field("bonusesTilesToNextSpawnVariation", &EnvironmentType::bonusesTilesToNextSpawnVariation, 0, MAX_TILES)
      .Field("bonusesGroups", &EnvironmentType::bonusesGroups);
}

}  // namespace grondel
