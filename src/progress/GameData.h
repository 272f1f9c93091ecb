#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "progress/BonusSkill.h"
#include "progress/Customization.h"
#include "progress/EnvironmentType.h"
#include "progress/FurySkill.h"
#include "progress/GroundAttackSkill.h"
#include "progress/JumpAttackSkill.h"
#include "progress/JumpSkill.h"
#include "progress/LivesSkill.h"
#include "progress/RollAttackSkill.h"
#include "progress/SpeedSkill.h"

namespace grondel {

struct SaveData;

/// The designer's catalogue for the whole life of the program: the environments of a run, the twelve
/// skills and the colour customizations. Made once by the program like GameState (ProgramServices), once
/// the art and sounds it names exist; it stays across scene loads, a later copy destroys itself. At creation the catalogue is checked (a
/// fault stops the program with a DataError naming the place), the requirement links are made and the
/// environments' cumulated lengths are derived.
class GameData : public Component {
  GRONDEL_COMPONENT(GameData)
 public:
  static constexpr int SKILLS_COUNT = 12;

  /// The living copy, or null before the first one is made.
  static inline GameData* instance = nullptr;

  /// In the order a run passes through them.
  std::vector<EnvironmentType> environments;
  /// Appended to distances shown with a unit.
  std::string distanceTraveledUnit = " m";
  /// Metres shown per ground tile.
  float tileSizeInMeters = 1.0f;

  SpeedSkill speed;
  LivesSkill lives;
  FurySkill fury;
  BonusSkill bonus;
  GroundAttackSkill attack1;
  GroundAttackSkill attack2;
  GroundAttackSkill attack3;
  GroundAttackSkill attack4;
  JumpSkill jump;
  JumpAttackSkill jumpAttack;
  JumpAttackSkill doubleJumpAttack;
  RollAttackSkill rollAttack;

  /// The choices for each part of the hero, in menu order. Every list holds at least one entry.
  std::vector<Customization> skinColors;
  std::vector<Customization> hairColors;
  std::vector<Customization> pantsColors;
  std::vector<Customization> weaponColors;
  std::vector<Customization> jewelryColors;

  void OnCreate() override;
  void OnDestroy() override;

  // --- skills ----------------------------------------------------------------------------------------

  /// The twelve skills in field order: speed, lives, fury, bonus, attack1..4, jump, jumpAttack,
  /// doubleJumpAttack, rollAttack.
  std::array<Skill*, SKILLS_COUNT> GetSkills();
  std::array<const Skill*, SKILLS_COUNT> GetSkills() const;
  /// The skill of that type; null for None and for values outside the twelve.
  Skill* GetSkillForSkillType(SkillType type);
  const Skill* GetSkillForSkillType(SkillType type) const;

  /// Copies the save record's twelve levels into the skills.
  /// The save record's level of that skill as the game plays it: clamped to the skill's levels
  /// (Skill::ClampLevel). Every reader of a saved level goes through here. 0 for None.
  int GetSkillLevel(SkillType type, const SaveData& saveData) const;
  void UpdateSkillLevels();
  void UpdateSkillLevels(const SaveData& saveData);
  /// Whether the coins of the save record buy the next level of at least one skill (main menu badge).
  bool CanAnySkillBeUpgraded();

  void SetupSkillsDependencies();
  /// Links the skill to the one it requires; a requirement of None or of the skill itself stays empty.
  void SetupSkillDependency(Skill& skill);

  // --- environments ----------------------------------------------------------------------------------

  /// Gives every environment its cumulatedLength: a head counts its own length and those of the
  /// continuations right after it; a continuation counts its own.
  void SetupEnvironments();

  /// Tiles shown in metres: tilesCount × tileSizeInMeters, rounded half to even, then the unit.
  std::string GetTraveledDistanceTextWithUnit(int tilesCount) const;
  std::string GetTraveledDistanceTextWithoutUnit(int tilesCount) const;

  // --- customizations --------------------------------------------------------------------------------

  /// The list of that type; null for a value outside the five.
  std::vector<Customization>* GetCustomizations(CustomizationType type);
  const std::vector<Customization>* GetCustomizations(CustomizationType type) const;
  /// The first entry named so (exact comparison), else the first entry of the list; null only for an
  /// empty list or a type outside the five.
  const Customization* GetCustomization(CustomizationType type, const std::string& name) const;
  /// The entry at `index`; null when there is none.
  const Customization* GetCustomization(CustomizationType type, int index) const;
  /// Index of the first entry named so, or 0.
  int GetCustomizationIndex(CustomizationType type, const std::string& name) const;
  /// Replaces `names` by the entries' names in list order.
  void GetCustomizationNames(CustomizationType type, std::vector<std::string>& names) const;
  /// Replaces `customization` by a clone of the entry named `name` in the list of its type; false (and
  /// `customization` untouched) when there is none.
  bool GetCustomizationClone(const std::string& name, Customization& customization) const;
  /// Stores a clone: over the entry of the same name in its type's list, else in a new last slot.
  void AddCustomization(const Customization& customization);
  /// Grows the list of that type by one blank entry of the type at the end and returns it; null for a
  /// type outside the five.
  std::vector<Customization>* AddNewEmptyCustomization(CustomizationType type);
  /// Grows the list by one blank entry at the end, of the type of its first entry (skin when empty).
  static void AddNewEmptyCustomization(std::vector<Customization>& customizations);

  /// Checks what the field ranges cannot say; raises DataError at the first fault, in the file and below
  /// the place of the context. The loader runs it once the component's fields are applied, before it
  /// is created: a broken catalogue never becomes the instance.
  void Validate(ReadContext& ctx) const;
};

}  // namespace grondel
