#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "progress/Skill.h"

namespace grondel {

class Button;
class Entity;
class Image;
class Sprite;
class Text;

/// One row of the skills menu (SkillsMenuController::SkillData): the skill's icon, the name of the level
/// reached, the skill's description, what the next level brings (its name and its figures, or the skill
/// it still needs), the levels as pips (lit: bought), and the buy button with the next level's price; at
/// the maximum the button gives way to a "mastered" sign. The level itself lives in the save record; the
/// row reads and writes it through its two handlers and keeps the skill's own `level` a copy of it.
struct SkillsMenuSkillData {
  static constexpr const char* TYPE_NAME = "SkillsMenuController.SkillData";
  static void Describe(TypeBuilder<SkillsMenuSkillData>& t);

  /// Handed the new level after a purchase (writes the save record's field).
  using SetLevelDelegate = Event<int>;
  /// Gives the level from the save record's field.
  using GetLevelDelegate = std::function<int()>;

  Ref<Image> iconImage;
  Ref<Text> nameLabel;
  /// The skill's description from the catalogue.
  Ref<Text> descriptionLabel;
  /// "<b>Next level's name</b>  figures"; "Needs <skill>" while the requirement is missing; at the
  /// maximum the figures of the last level.
  Ref<Text> effectLabel;
  Color effectColor{0.52f, 0.32f, 0.17f, 1.0f};
  Color lockedColor{0.66f, 0.13f, 0.13f, 1.0f};
  /// The pips are made as its children, one per level, left to right, `pipSpacing` canvas units apart.
  Ref<Entity> levelPips;
  Sprite* pipOnSprite = nullptr;
  Sprite* pipOffSprite = nullptr;
  float pipSize = 20.0f;
  float pipSpacing = 24.0f;
  Ref<Text> costLabel;
  Ref<Button> buyButton;
  /// Shown instead of the buy button once every level is bought.
  Ref<Entity> maxedSign;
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
  /// file, counts as the nearest valid one) and redraws the row: icon, name, description, next level,
  /// pips, cost, buy button or the mastered sign.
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
  /// The text of the effect label for the row's current level (see effectLabel).
  std::string GetEffectText() const;
  /// The name the player knows the required level by: the required skill's name for that level, else
  /// the skill's own name ("Double Jump" for the jump at level 2, "Jump" at level 1).
  std::string GetRequirementName() const;
  /// Pips lit (the level reached); -1 before the pips are made.
  int LitPips() const;

 private:
  void UpdatePips();
};

}  // namespace grondel
