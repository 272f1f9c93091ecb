#pragma once

#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "progress/CustomizationType.h"
#include "progress/SkillType.h"

namespace grondel {

/// Everything the player has earned and chosen. The fields are written to the save file in this order,
/// keyed by their names; do not reorder them.
struct SaveData {
  GRONDEL_RECORD(SaveData)

  /// The most any counter holds: a counter that reaches it stays there.
  static constexpr int MAX_COUNT = std::numeric_limits<int>::max();

  bool sfxEnabled = true;
  bool musicEnabled = true;
  int coins = 0;
  int killedEnemies = 0;
  int destroyedObstacles = 0;
  /// Ground tiles passed in all runs together.
  int tilesTraveled = 0;
  /// The longest run, in ground tiles.
  int recordRunTilesTraveled = 0;
  int maxMultiplier = 1;
  /// Every coin ever earned; purchases do not lower it.
  int totalCoins = 0;
  int speedLevel = 0;
  int livesLevel = 0;
  int furyLevel = 0;
  int bonusLevel = 0;
  int attack1Level = 0;
  int attack2Level = 0;
  int attack3Level = 0;
  int attack4Level = 0;
  int jumpLevel = 0;
  int jumpAttackLevel = 0;
  int doubleJumpAttackLevel = 0;
  int rollAttackLevel = 0;
  bool jumpTutorialCompleted = false;
  bool attackTutorialCompleted = false;
  /// Names of the chosen customizations; empty until the player picks one. Note the order: skin, pants,
  /// weapon, hair, jewelry.
  std::string skinCustomization;
  std::string pantsCustomization;
  std::string weaponCustomization;
  std::string hairCustomization;
  std::string jewelryCustomization;
  /// Settings, after the progress so that files written before them still load (they take these values).
  bool fullscreen = false;
  /// Percent, 0 to 100; a value outside is read as the nearest end.
  int musicVolume = 100;
  int sfxVolume = 100;
  /// No camera shakes and no full-screen flashes.
  bool reducedMotion = false;
  /// The keys of the run, by name (Key's names: "C", "Space", "Up"); a name that is no key reads as the
  /// default.
  std::string jumpKey = "C";
  std::string attackKey = "V";
  std::string furyKey = "B";

  /// Back to the coins, statistics and skill levels of `newPlayer` (a new player's record). The sound
  /// switches, the tutorial flags, the chosen colours and the settings stay. Does not save.
  void ResetProgress(const SaveData& newPlayer);
  /// A reward: raises both the coins to spend and the lifetime total, each held at MAX_COUNT.
  void AddCoins(int amount);
  /// One more on a counter of the record (a kill, an obstacle, a tile), held at MAX_COUNT.
  static void Count(int& counter) { counter = math::SaturatingAdd(counter, 1); }
  void SetCustomization(CustomizationType type, const std::string& customizationName);
  /// The saved name for that part of the hero; empty for a type without a field.
  const std::string& GetCustomization(CustomizationType type) const;
  /// The level field of that skill (speed to speedLevel, ...; SkillRow::level); null for None and values
  /// outside the twelve.
  int* GetSkillLevel(SkillType type);
  const int* GetSkillLevel(SkillType type) const;

 private:
  /// The field of that type (const or not, after `self`), or null.
  template <typename Self>
  static auto CustomizationField(Self& self, CustomizationType type) -> decltype(&self.skinCustomization) {
    switch (type) {
      case CustomizationType::Skin: return &self.skinCustomization;
      case CustomizationType::Hair: return &self.hairCustomization;
      case CustomizationType::Pants: return &self.pantsCustomization;
      case CustomizationType::Weapon: return &self.weaponCustomization;
      case CustomizationType::Jewelry: return &self.jewelryCustomization;
    }
    return nullptr;
  }
};

}  // namespace grondel
