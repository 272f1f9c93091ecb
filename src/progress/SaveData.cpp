#include "progress/SaveData.h"

#include <utility>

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

void SaveData::ResetProgress(const SaveData& newPlayer) {
  // What stays: the switches, the tutorial flags, the colours and the settings.
  SaveData kept = newPlayer;
  kept.sfxEnabled = sfxEnabled;
  kept.musicEnabled = musicEnabled;
  kept.jumpTutorialCompleted = jumpTutorialCompleted;
  kept.attackTutorialCompleted = attackTutorialCompleted;
  kept.skinCustomization = skinCustomization;
  kept.pantsCustomization = pantsCustomization;
  kept.weaponCustomization = weaponCustomization;
  kept.hairCustomization = hairCustomization;
  kept.jewelryCustomization = jewelryCustomization;
  kept.fullscreen = fullscreen;
  kept.musicVolume = musicVolume;
  kept.sfxVolume = sfxVolume;
  kept.reducedMotion = reducedMotion;
  kept.jumpKey = jumpKey;
  kept.attackKey = attackKey;
  kept.furyKey = furyKey;
  *this = std::move(kept);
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
