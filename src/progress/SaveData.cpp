#include "progress/SaveData.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void SaveData::Describe(TypeBuilder<SaveData>& t) {
  t.Field("sfxEnabled", &SaveData::sfxEnabled)
      .Field("musicEnabled", &SaveData::musicEnabled)
      .Field("coins", &SaveData::coins)
      .Field("killedEnemies", &SaveData::killedEnemies)
      .Field("destroyedObstacles", &SaveData::destroyedObstacles)
      .Field("tilesTraveled", &SaveData::tilesTraveled)
      .Field("recordRunTilesTraveled", &SaveData::recordRunTilesTraveled)
      .Field("maxMultiplier", &SaveData::maxMultiplier)
      .Field("totalCoins", &SaveData::totalCoins)
      .Field("speedLevel", &SaveData::speedLevel)
      .Field("livesLevel", &SaveData::livesLevel)
      .Field("furyLevel", &SaveData::furyLevel)
      .Field("bonusLevel", &SaveData::bonusLevel)
      .Field("attack1Level", &SaveData::attack1Level)
      .Field("attack2Level", &SaveData::attack2Level)
      .Field("attack3Level", &SaveData::attack3Level)
      .Field("attack4Level", &SaveData::attack4Level)
      .Field("jumpLevel", &SaveData::jumpLevel)
      .Field("jumpAttackLevel", &SaveData::jumpAttackLevel)
      .Field("doubleJumpAttackLevel", &SaveData::doubleJumpAttackLevel)
      .Field("rollAttackLevel", &SaveData::rollAttackLevel)
      .Field("jumpTutorialCompleted", &SaveData::jumpTutorialCompleted)
      .Field("attackTutorialCompleted", &SaveData::attackTutorialCompleted)
      .Field("skinCustomization", &SaveData::skinCustomization)
      .Field("pantsCustomization", &SaveData::pantsCustomization)
      .Field("weaponCustomization", &SaveData::weaponCustomization)
      .Field("hairCustomization", &SaveData::hairCustomization)
      .Field("jewelryCustomization", &SaveData::jewelryCustomization)
      .Field("fullscreen", &SaveData::fullscreen)
      .Field("musicVolume", &SaveData::musicVolume)
      .Field("sfxVolume", &SaveData::sfxVolume)
      .Field("reducedMotion", &SaveData::reducedMotion)
      .Field("jumpKey", &SaveData::jumpKey)
      .Field("attackKey", &SaveData::attackKey)
      .Field("furyKey", &SaveData::furyKey);
}

void SaveData::ResetProgress() {
  coins = 0;
  killedEnemies = 0;
  destroyedObstacles = 0;
  tilesTraveled = 0;
  recordRunTilesTraveled = 0;
  totalCoins = 0;
  livesLevel = 0;
  furyLevel = 0;
  bonusLevel = 0;
  jumpLevel = 0;
  jumpAttackLevel = 0;
  doubleJumpAttackLevel = 0;
  rollAttackLevel = 0;
  // A beginner runs at the first speed and knows the four ground attacks at their first level; with
  // speed level 0 the world would not move.
  maxMultiplier = 1;
  speedLevel = 1;
  attack1Level = 1;
  attack2Level = 1;
  attack3Level = 1;
  attack4Level = 1;
}

void SaveData::AddCoins(int amount) {
  coins += amount;
  totalCoins += amount;
}

void SaveData::SetCustomization(CustomizationType type, const std::string& customizationName) {
  if (std::string* field = CustomizationField(*this, type)) *field = customizationName;
}

const std::string& SaveData::GetCustomization(CustomizationType type) const {
  static const std::string none;
  const std::string* field = CustomizationField(*this, type);
  return field ? *field : none;
}

}  // namespace grondel
