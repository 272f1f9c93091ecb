#include "progress/SaveData.h"

#include <utility>

#include "platform/data/FieldCodec.h"
#include "progress/SkillTable.h"

namespace grondel {

void SaveData::Describe(TypeBuilder<SaveData>& t) {
  // Counts and levels a game can reach: none is ever negative, and the counters stop at the end of int.
  // Levels above a skill's last one load (a record from a longer level list) and are clamped where the
  // game reads them (GameData::GetSkillLevel).
  t.Field("sfxEnabled", &SaveData::sfxEnabled)
      .Field("musicEnabled", &SaveData::musicEnabled)
      .Field("coins", &SaveData::coins, 0, MAX_COUNT)
      .Field("killedEnemies", &SaveData::killedEnemies, 0, MAX_COUNT)
      .Field("destroyedObstacles", &SaveData::destroyedObstacles, 0, MAX_COUNT)
      .Field("tilesTraveled", &SaveData::tilesTraveled, 0, MAX_COUNT)
      .Field("recordRunTilesTraveled", &SaveData::recordRunTilesTraveled, 0, MAX_COUNT)
      .Field("maxMultiplier", &SaveData::maxMultiplier, 0, MAX_COUNT)
      .Field("totalCoins", &SaveData::totalCoins, 0, MAX_COUNT);
  // The twelve levels, keyed by the names the save file has always used (SkillRow::saveKey).
  for (SkillType type : SKILLS_IN_CATALOGUE_ORDER) {
    const SkillRow& row = SkillRowOf(type);
    t.Field(row.saveKey, row.level, 0, MAX_COUNT);
  }
  t.Field("jumpTutorialCompleted", &SaveData::jumpTutorialCompleted)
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
  coins = math::SaturatingAdd(coins, amount);
  totalCoins = math::SaturatingAdd(totalCoins, amount);
}

// A type without a field changes nothing. The name is not checked against the catalogue.
void SaveData::SetCustomization(CustomizationType type, const std::string& customizationName) {
  if (std::string* field = CustomizationField(*this, type)) *field = customizationName;
}

int* SaveData::GetSkillLevel(SkillType type) {
  int SaveData::*field = SkillRowOf(type).level;
  return field ? &(this->*field) : nullptr;
}

const int* SaveData::GetSkillLevel(SkillType type) const {
  int SaveData::*field = SkillRowOf(type).level;
  return field ? &(this->*field) : nullptr;
}

const std::string& SaveData::GetCustomization(CustomizationType type) const {
  // Static because the method returns a reference, which must outlive the call. For a known type
  // the reference is to the field itself, so a later SetCustomization shows through it.
  static const std::string none;
  const std::string* field = CustomizationField(*this, type);
  return field ? *field : none;
}

}  // namespace grondel
