#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "progress/Skill.h"

namespace grondel {

class Button;
class Image;
class Text;

/// One row of the skills menu (SkillsMenuController::SkillData): the skill's icon, the name of the level
/// reached, the levels as asterisks (bought) and hyphens (still to buy), the price of the next level, and
/// the buy button. The level itself lives in the save record; the row reads and writes it through its
/// two handlers and keeps the skill's own `level` a copy of it.
struct SkillsMenuSkillData {
  static constexpr const char* TYPE_NAME = "SkillsMenuController.SkillData";
  static void Describe(TypeBuilder<SkillsMenuSkillData>& t);

  /// Handed the new level after a purchase (writes the save record's field).
  using SetLevelDelegate = Event<int>;
  /// Gives the level from the save record's field.
  using GetLevelDelegate = std::function<int()>;

  Ref<Image> iconImage;
  Ref<Text> nameLabel;
  Ref<Text> levelLabel;
  Ref<Text> costLabel;
  Ref<Button> buyButton;
  /// The row's background: tapping it selects the row and shows the skill.
  Ref<Button> backgroundButton;
  Ref<Button> iconButton;

  SetLevelDelegate setLevelEvent;
  GetLevelDelegate getLevelEvent;
  /// The skill of GameData the row sells; null until the menu sets the row up.
  Skill* skill = nullptr;
  /// The next level to buy, or null at the maximum.
  const Skill::Level* nextLevelData = nullptr;
  /// The rows whose skill requires this row's skill (not owned).
  std::vector<SkillsMenuSkillData*> dependentOtherSkills;

  /// Reads the level from the save record (a stored level outside 0..maximum, from a damaged or edited
  /// file, counts as the nearest valid one) and redraws the row: icon, name, level, cost, buy button.
  void Refresh();
  /// Buys the next level when it can be paid: the coins go down by its cost (the lifetime total stays),
  /// the level goes up and is written to the save record, and this row and those depending on it are
  /// refreshed. False, with nothing changed, when it cannot be bought.
  bool NextLevel();
  /// A next level exists, its requirement is met and the save record's coins pay for it.
  bool CanAffordNextLevel() const;
  /// The buy button can be pressed exactly when the next level can be bought.
  void UpdateBuyButton();
  /// The skill's name at level 0, else the name of the level reached (the skill's name when that is empty).
  std::string GetLevelName() const;

  /// One asterisk per level reached, then one hyphen per level still to buy ("**---" for 2 of 5).
  static std::string LevelText(int level, int maxLevel);
};

}  // namespace grondel
