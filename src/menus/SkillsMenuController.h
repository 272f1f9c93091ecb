#pragma once

#include <array>

#include "menus/SkillsMenuCategoryButton.h"
#include "menus/SkillsMenuCustomizationPanel.h"
#include "menus/SkillsMenuSkillData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/EntityDesc.h"
#include "progress/SkillType.h"
#include "transition/SceneTransition.h"

namespace grondel {

class AudioClip;
class Button;
class Entity;
class Text;

/// The scene "Skills Menu", the hero's tent: twelve rows of skills on three tabs, where coins buy levels,
/// and a fourth tab of colour pickers for five parts of the hero. Every purchase and every colour change
/// goes into the save record and is saved at once. Selecting a row lets the hero show the skill. The back
/// button (or the back key, Escape on desktops) returns to "Main" through a fade.
class SkillsMenuController : public Component {
  GRONDEL_COMPONENT(SkillsMenuController)
 public:
  using CategoryButton = SkillsMenuCategoryButton;
  using SkillData = SkillsMenuSkillData;
  using CustomizationPanel = SkillsMenuCustomizationPanel;
  static constexpr int CATEGORIES_COUNT = 4;

  Ref<Button> backButton;
  /// The tabs in this order: hero, attack, jump, fashion.
  std::array<CategoryButton, CATEGORIES_COUNT> categoryButtons;
  SkillData speed;
  SkillData lives;
  SkillData fury;
  SkillData bonus;
  SkillData attack1;
  SkillData attack2;
  SkillData attack3;
  SkillData attack4;
  SkillData jump;
  SkillData jumpAttack;
  SkillData doubleJumpAttack;
  SkillData rollAttack;
  CustomizationPanel skinCustomization;
  CustomizationPanel hairCustomization;
  CustomizationPanel pantsCustomization;
  CustomizationPanel weaponCustomization;
  CustomizationPanel jewelryCustomization;
  /// The menu's canvas: locked once the player leaves.
  Ref<Entity> skillsMenu;
  Ref<Text> coinsLabel;
  /// Row backgrounds, at rest and selected.
  Color skillBackgroundColor = Color::White();
  Color skillBackgroundSelectedColor = Color::White();
  AudioClip* clickSfx = nullptr;
  AudioClip* skillBoughtSfx = nullptr;
  /// Played, with the row's buy button shaking, when a level cannot be bought (too few coins, a
  /// requirement missing, the maximum reached).
  AudioClip* purchaseDeniedSfx = nullptr;
  Ref<Entity> fadeImageParent;
  const Template* fadeImagePrefab = nullptr;
  float fadeDuration = 1.0f;
  Color fadeInColor = Color::Black();
  Color fadeOutColor = Color::White();

  void OnSetup() override;
  void FrameStep() override;

  void OnBackButton();
  void OnGrondelStatsButton();
  void OnAttackStatsButton();
  void OnJumpStatsButton();
  void OnFashionStatsButton();
  /// Buys the row's next level: click, coins and level, labels and badges, the jump hint after the first
  /// jump level, the save, the hero's statistics and the demonstration, then the bought sound. A level
  /// that cannot be paid changes nothing and gets the denied sound and shake.
  void OnBuy(SkillData& row);
  void OnShowSkillWithUiSound(SkillData& row);
  /// Highlights the row and lets the hero show its skill; nothing when it is selected already.
  void OnShowSkill(SkillData& row);
  void OnPreviousCustomization(CustomizationPanel& panel);
  void OnNextCustomization(CustomizationPanel& panel);
  /// Stores the picker's choice in the save record, saves, and recolours the hero.
  void UpdateCustomization(CustomizationPanel& panel);
  /// Opens a tab: its sprite and panel on, the others off, the selection cleared and the demonstration
  /// stopped.
  void SwitchCategory(CategoryButton& tab);
  void UpdateCoins();
  /// The badge of each skill tab is on while one of its rows can be bought.
  void UpdateUpgradeIndicators();
  void UpdateBuyButtons();
  void LockUi();

  /// The row of that skill; null for None.
  SkillData* GetSkillDataForSkillType(SkillType type);
  /// The twelve rows in field order.
  std::array<SkillData*, 12> Rows();
  bool IsUiLocked() const { return uiLocked_; }
  /// The background button of the selected row, or null.
  Button* CurrentSelection() const { return currentSkillBackgroundButton_.Get(); }

 private:
  void SetupSkillsDependencies();
  void SetupSkils();
  void SetupSkill(SkillData& row, Skill& skill, SkillType type);
  void SetupCustomizations();
  void SetupCustomization(CustomizationPanel& panel, CustomizationType type);
  void ConnectButtons();
  void OnCategoryButton(int index);
  void OnPurchaseDenied(SkillData& row);
  /// A tap on a buy button that cannot be pressed still deserves an answer.
  void CheckDeniedPresses();
  void SetRowBackground(Button* background, Color color);
  void ShowSkillOnHero(SkillType type);

  Ref<Button> currentSkillBackgroundButton_;
  bool uiLocked_ = false;
  /// The fade in, and the fade out to "Main", which opens with the skills fade.
  SceneTransition transition_;
};

}  // namespace grondel
