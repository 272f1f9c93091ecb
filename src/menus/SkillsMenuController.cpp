#include "menus/SkillsMenuController.h"

#include "hero/GrondelController.h"
#include "hero/GrondelPalette.h"
#include "menus/DeniedShake.h"
#include "menus/MenuUi.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "progress/SkillTable.h"

namespace grondel {

void SkillsMenuController::Describe(TypeBuilder<SkillsMenuController>& t) {
  t.Field("backButton", &SkillsMenuController::backButton)
      .Field("categoryButtons", &SkillsMenuController::categoryButtons)
      .Field("speed", &SkillsMenuController::speed)
      .Field("lives", &SkillsMenuController::lives)
      .Field("fury", &SkillsMenuController::fury)
      .Field("bonus", &SkillsMenuController::bonus)
      .Field("attack1", &SkillsMenuController::attack1)
      .Field("attack2", &SkillsMenuController::attack2)
      .Field("attack3", &SkillsMenuController::attack3)
      .Field("attack4", &SkillsMenuController::attack4)
      .Field("jump", &SkillsMenuController::jump)
      .Field("jumpAttack", &SkillsMenuController::jumpAttack)
      .Field("doubleJumpAttack", &SkillsMenuController::doubleJumpAttack)
      .Field("rollAttack", &SkillsMenuController::rollAttack)
      .Field("skinCustomization", &SkillsMenuController::skinCustomization)
      .Field("hairCustomization", &SkillsMenuController::hairCustomization)
      .Field("pantsCustomization", &SkillsMenuController::pantsCustomization)
      .Field("weaponCustomization", &SkillsMenuController::weaponCustomization)
      .Field("jewelryCustomization", &SkillsMenuController::jewelryCustomization)
      .Field("skillsMenu", &SkillsMenuController::skillsMenu)
      .Field("coinsLabel", &SkillsMenuController::coinsLabel)
      .Field("skillBackgroundColor", &SkillsMenuController::skillBackgroundColor)
      .Field("skillBackgroundSelectedColor", &SkillsMenuController::skillBackgroundSelectedColor)
      .Field("clickSfx", &SkillsMenuController::clickSfx)
      .Field("skillBoughtSfx", &SkillsMenuController::skillBoughtSfx)
      .Field("purchaseDeniedSfx", &SkillsMenuController::purchaseDeniedSfx)
      .Field("fadeImageParent", &SkillsMenuController::fadeImageParent)
      .Field("fadeImagePrefab", &SkillsMenuController::fadeImagePrefab)
      .Field("fadeDuration", &SkillsMenuController::fadeDuration)
      .Field("fadeInColor", &SkillsMenuController::fadeInColor)
      .Field("fadeOutColor", &SkillsMenuController::fadeOutColor);
  t.Operation("OnBackButton", &SkillsMenuController::OnBackButton)
      .Operation("OnGrondelStatsButton", &SkillsMenuController::OnGrondelStatsButton)
      .Operation("OnAttackStatsButton", &SkillsMenuController::OnAttackStatsButton)
      .Operation("OnJumpStatsButton", &SkillsMenuController::OnJumpStatsButton)
      .Operation("OnFashionStatsButton", &SkillsMenuController::OnFashionStatsButton);
}
GRONDEL_REGISTER_COMPONENT(SkillsMenuController);

namespace {

using SkillData = SkillsMenuController::SkillData;

/// The row of each skill, indexed by SkillType (None has none).
constexpr std::array<SkillData SkillsMenuController::*, SKILL_ROWS_COUNT> ROW_OF_SKILL = {
    nullptr,                                // None
    &SkillsMenuController::speed,           // Speed
    &SkillsMenuController::fury,            // Fury
    &SkillsMenuController::attack1,         // Attack1
    &SkillsMenuController::attack2,         // Attack2
    &SkillsMenuController::attack3,         // Attack3
    &SkillsMenuController::attack4,         // Attack4
    &SkillsMenuController::jump,            // Jump
    &SkillsMenuController::jumpAttack,      // JumpAttack
    &SkillsMenuController::doubleJumpAttack,  // DoubleJumpAttack
    &SkillsMenuController::rollAttack,      // Roll
    &SkillsMenuController::lives,           // Lives
    &SkillsMenuController::bonus,           // Bonus
};

}  // namespace

std::array<SkillsMenuController::SkillData*, 12> SkillsMenuController::Rows() {
  std::array<SkillData*, 12> rows{};
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = GetSkillDataForSkillType(SKILLS_IN_CATALOGUE_ORDER[i]);
  return rows;
}

SkillsMenuController::SkillData* SkillsMenuController::GetSkillDataForSkillType(SkillType type) {
  const auto index = static_cast<size_t>(type);
  SkillData SkillsMenuController::*row = index < ROW_OF_SKILL.size() ? ROW_OF_SKILL[index] : nullptr;
  return row ? &(this->*row) : nullptr;
}

void SkillsMenuController::OnSetup() {
  transition_.SetFadeImage(fadeImagePrefab, fadeImageParent.Get());
  transition_.FadeIn({fadeInColor, fadeDuration});
  SetupSkillsDependencies();
  SetupSkils();
  SetupCustomizations();
  UpdateCoins();
  UpdateUpgradeIndicators();
  ConnectButtons();
  if (GrondelController* hero = GrondelController::instance) hero->SkillsMenuMode();
  SwitchCategory(categoryButtons[0]);
}

void SkillsMenuController::FrameStep() {
  // The back key: a phone's back key arrives as Escape, and Escape is the same key on a desktop. Pressed
  // again during the fade out, it starts another fade out that ends in the same load.
  if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::PadB)) OnBackButton();
  CheckDeniedPresses();
}

// --- set-up ------------------------------------------------------------------------------------------

void SkillsMenuController::SetupSkillsDependencies() {
  const GameData* data = GameData::instance;
  if (!data) return;
  // Emptied first, so that running the set-up again does not list a dependent twice.
  for (SkillData* row : Rows()) row->dependentOtherSkills.clear();
  const std::array<const Skill*, 12> skills = data->GetSkills();
  const std::array<SkillData*, 12> rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    // If the skill at index 9 (jumpAttack) requires Jump, the lookup gives the jump row, and that
    // row's list gains jumpAttack. A skill that names itself is left out, so no row depends on
    // itself.
    SkillData* required = GetSkillDataForSkillType(skills[i]->requiredOtherSkill);
    if (required && required != rows[i]) required->dependentOtherSkills.push_back(rows[i]);
  }
}

void SkillsMenuController::SetupSkils() {
  GameData* data = GameData::instance;
  if (!data) return;
  data->UpdateSkillLevels();
  for (SkillType type : SKILLS_IN_CATALOGUE_ORDER) SetupSkill(*GetSkillDataForSkillType(type), *data->GetSkillForSkillType(type), type);
}

void SkillsMenuController::SetupSkill(SkillData& row, Skill& skill, SkillType type) {
  row.skill = &skill;
  // The row's level is the save record's field of its skill.
  row.setLevelEvent.Subscribe([type](int level) {
    if (GameState* state = GameState::instance) {
      if (int* field = state->saveData.GetSkillLevel(type)) *field = level;
    }
  });
  row.getLevelEvent = [type]() {
    const GameState* state = GameState::instance;
    const GameData* data = GameData::instance;
    return state && data ? data->GetSkillLevel(type, state->saveData) : 0;
  };
  SkillData* r = &row;
  if (Button* b = row.buyButton.Get()) b->onClick.Subscribe([this, r] { OnBuy(*r); });
  if (Button* b = row.backgroundButton.Get()) b->onClick.Subscribe([this, r] { OnShowSkillWithUiSound(*r); });
  if (Button* b = row.iconButton.Get()) b->onClick.Subscribe([this, r] { OnShowSkillWithUiSound(*r); });
  row.Refresh();
}

void SkillsMenuController::SetupCustomizations() {
  SetupCustomization(skinCustomization, CustomizationType::Skin);
  SetupCustomization(hairCustomization, CustomizationType::Hair);
  SetupCustomization(pantsCustomization, CustomizationType::Pants);
  SetupCustomization(weaponCustomization, CustomizationType::Weapon);
  SetupCustomization(jewelryCustomization, CustomizationType::Jewelry);
}

void SkillsMenuController::SetupCustomization(CustomizationPanel& panel, CustomizationType type) {
  // Stored in the panel because UpdateCustomization gets nothing but the panel and needs the type
  // to find the record's entry and the colours.
  panel.customizationType = type;
  CustomizationPanel* p = &panel;
  if (Button* b = panel.prevoiusButton.Get()) b->onClick.Subscribe([this, p] { OnPreviousCustomization(*p); });
  if (Button* b = panel.nextButton.Get()) b->onClick.Subscribe([this, p] { OnNextCustomization(*p); });
  const GameData* data = GameData::instance;
  const GameState* state = GameState::instance;
  // The arrows are connected by now, but names is not filled here; UpdateCustomization checks it
  // for emptiness before it indexes.
  if (!data || !state) return;
  data->GetCustomizationNames(type, panel.names);
  // A saved name that no choice bears any more starts the picker at the first choice; the record is
  // only rewritten when the player picks one.
  panel.index = data->GetCustomizationIndex(type, state->saveData.GetCustomization(type));
  panel.UpdateSwatch();
}

void SkillsMenuController::ConnectButtons() {
  if (Button* b = backButton.Get()) b->onClick.Subscribe(this, &SkillsMenuController::OnBackButton);
  // Tab i must be connected to the handler that passes i to OnCategoryButton, or a press would
  // open another tab.
  if (Button* b = categoryButtons[0].button.Get()) b->onClick.Subscribe(this, &SkillsMenuController::OnGrondelStatsButton);
  if (Button* b = categoryButtons[1].button.Get()) b->onClick.Subscribe(this, &SkillsMenuController::OnAttackStatsButton);
  if (Button* b = categoryButtons[2].button.Get()) b->onClick.Subscribe(this, &SkillsMenuController::OnJumpStatsButton);
  if (Button* b = categoryButtons[3].button.Get()) b->onClick.Subscribe(this, &SkillsMenuController::OnFashionStatsButton);
}

// --- labels ------------------------------------------------------------------------------------------

void SkillsMenuController::UpdateCoins() {
  if (Text* t = coinsLabel.Get()) {
    if (const GameState* state = GameState::instance) t->SetText(state->GetCoinsText());
  }
}

void SkillsMenuController::UpdateUpgradeIndicators() {
  const std::array<SkillData*, 12> rows = Rows();
  // Only the first three tabs hold skill rows, four each: tab 2 asks rows 8 to 11, jump to
  // rollAttack. The fourth tab sells nothing, so its badge is not touched.
  for (int tab = 0; tab < 3; ++tab) {
    bool any = false;
    for (int i = 0; i < 4; ++i) any = any || rows[static_cast<size_t>(tab * 4 + i)]->CanAffordNextLevel();
    if (Entity* badge = categoryButtons[static_cast<size_t>(tab)].upgradeIndicator.Get()) badge->SetActive(any);
  }
}

void SkillsMenuController::UpdateBuyButtons() {
  for (SkillData* row : Rows()) row->UpdateBuyButton();
}

// --- buying ------------------------------------------------------------------------------------------

void SkillsMenuController::OnBuy(SkillData& row) {
  menu_ui::PlayUiSfx(*this, clickSfx);
  // A refusal ends here, before any label, save or hero update.
  if (!row.NextLevel()) {
    OnPurchaseDenied(row);
    return;
  }
  UpdateCoins();
  UpdateUpgradeIndicators();
  // All rows are updated, not just the bought one, because they spend from the same coins.
  UpdateBuyButtons();
  GameState* state = GameState::instance;
  // Only the step to level 1 arms the jump hint; buying level 2 leaves the flag alone.
  if (&row == &jump && row.skill && row.skill->level == 1 && state) state->showJumpTutorial = true;
  if (state && !state->Save()) {
    Log::Warning("skills menu: ", row.skill ? row.skill->name : std::string("a skill"), " level ",
                 row.skill ? row.skill->level : 0, " is bought but not on disk yet; the next save writes it");
  }
  if (GrondelController* hero = GrondelController::instance) hero->UpdateStats();
  // A row already selected is not selected again, but the hero shows the new level at once all the same.
  const bool wasSelected = row.backgroundButton.Get() && row.backgroundButton.Get() == currentSkillBackgroundButton_.Get();
  OnShowSkill(row);
  if (wasSelected && row.skill) ShowSkillOnHero(row.skill->skillType);
  menu_ui::PlayUiSfx(*this, skillBoughtSfx);
}

void SkillsMenuController::OnPurchaseDenied(SkillData& row) {
  menu_ui::PlayUiSfx(*this, purchaseDeniedSfx);
  if (Button* b = row.buyButton.Get()) {
    // The shake is optional; a buy button without the component gives only the sound.
    if (auto* shake = b->GetEntity().GetComponent<DeniedShake>()) shake->Play();
  }
}

void SkillsMenuController::CheckDeniedPresses() {
  // The canvas lock does not reach this method, since it reads raw touches, so the flag has to
  // stop it once the player leaves.
  if (uiLocked_) return;
  for (const Touch& touch : Input::Touches()) {
    // Counting only the first frame of a touch makes a long press one refusal instead of one per
    // frame.
    if (touch.phase != TouchPhase::Began) continue;
    for (SkillData* row : Rows()) {
      Button* b = row->buyButton.Get();
      // An interactable button already reaches OnBuy through its onClick, so handling it here as
      // well could buy two levels with one press. Inactive buttons are skipped because they can
      // lie under the same spot on a closed tab.
      if (!b || b->IsInteractable() || !b->GetEntity().IsActiveInHierarchy()) continue;
      // Goes through OnBuy, so NextLevel still decides and the refusal sounds the same as any
      // other.
      if (b->ScreenRect().Contains(touch.position)) OnBuy(*row);
    }
  }
}

// --- selection and tabs ------------------------------------------------------------------------------

void SkillsMenuController::SetRowBackground(Button* background, Color color) {
  // Callers pass the current selection as it is, and that is null when no row is selected.
  if (!background) return;
  if (Image* image = background->GetEntity().GetComponent<Image>()) image->color = color;
}

void SkillsMenuController::OnShowSkillWithUiSound(SkillData& row) {
  menu_ui::PlayUiSfx(*this, clickSfx);
  OnShowSkill(row);
}

void SkillsMenuController::OnShowSkill(SkillData& row) {
  Button* background = row.backgroundButton.Get();
  // A second tap on the selected row does nothing. A row without a background never matches, so it
  // is shown on every call.
  if (background && background == currentSkillBackgroundButton_.Get()) return;
  // The old row gets its plain colour before the selection is overwritten, since afterwards
  // nothing would remember which row to reset.
  SetRowBackground(currentSkillBackgroundButton_.Get(), skillBackgroundColor);
  SetRowBackground(background, skillBackgroundSelectedColor);
  currentSkillBackgroundButton_ = background;
  if (row.skill) ShowSkillOnHero(row.skill->skillType);
}

void SkillsMenuController::OnCategoryButton(int index) {
  menu_ui::PlayUiSfx(*this, clickSfx);
  SwitchCategory(categoryButtons[static_cast<size_t>(index)]);
}

void SkillsMenuController::OnGrondelStatsButton() { OnCategoryButton(0); }
void SkillsMenuController::OnAttackStatsButton() { OnCategoryButton(1); }
void SkillsMenuController::OnJumpStatsButton() { OnCategoryButton(2); }
void SkillsMenuController::OnFashionStatsButton() { OnCategoryButton(3); }

void SkillsMenuController::SwitchCategory(CategoryButton& tab) {
  for (CategoryButton& c : categoryButtons) {
    // Tabs are told apart by address, so the argument must be an element of categoryButtons; a
    // copy would match none and close every panel.
    const bool open = &c == &tab;
    if (Button* b = c.button.Get()) {
      // A button whose target is not an Image keeps its look, because the cast then gives null.
      if (auto* image = dynamic_cast<Image*>(b->Target())) image->SetSprite(open ? c.onSprite : c.offSprite);
    }
    if (Entity* panel = c.panel.Get()) panel->SetActive(open);
  }
  // Cleared, so that the row shown before can be selected again with one tap.
  if (Button* current = currentSkillBackgroundButton_.Get()) {
    SetRowBackground(current, skillBackgroundColor);
    currentSkillBackgroundButton_ = nullptr;
  }
  // Also reached when the open tab is pressed again, so that press clears the selection as well.
  ShowSkillOnHero(SkillType::None);
}

void SkillsMenuController::ShowSkillOnHero(SkillType type) {
  if (GrondelController* hero = GrondelController::instance) hero->ShowSkill(type);
}

// --- colours -----------------------------------------------------------------------------------------

void SkillsMenuController::OnPreviousCustomization(CustomizationPanel& panel) {
  menu_ui::PlayUiSfx(*this, clickSfx);
  panel.StepBack();
  UpdateCustomization(panel);
}

void SkillsMenuController::OnNextCustomization(CustomizationPanel& panel) {
  menu_ui::PlayUiSfx(*this, clickSfx);
  panel.StepForward();
  UpdateCustomization(panel);
}

void SkillsMenuController::UpdateCustomization(CustomizationPanel& panel) {
  GameState* state = GameState::instance;
  // The emptiness test protects the indexing below, as even index 0 is out of range in an empty
  // list. Without a game state the hero keeps his colours too.
  if (!state || panel.names.empty()) return;
  // The record keeps the name, not the index, so a saved choice still finds its colours if the
  // list is reordered; SetupCustomization turns the name back into an index.
  state->saveData.SetCustomization(panel.customizationType, panel.names[static_cast<size_t>(panel.index)]);
  if (!state->Save()) Log::Warning("skills menu: the colour choice is not on disk yet; the next save writes it");
  // The hero in the tent changes colour at once.
  GrondelController* hero = GrondelController::instance;
  GrondelPalette* palette = hero ? hero->GetPalette() : nullptr;
  // The same index picks the name and the colours, so index 2 must mean the same choice in names
  // and in GameData.
  if (palette && GameData::instance) palette->SetColors(GameData::instance->GetCustomization(panel.customizationType, panel.index));
  panel.UpdateSwatch();
}

// --- leaving -----------------------------------------------------------------------------------------

void SkillsMenuController::OnBackButton() {
  menu_ui::PlayUiSfx(*this, clickSfx);
  LockUi();
  // "Main" opens with the skills fade.
  transition_.LeaveFor("Main", {fadeOutColor, fadeDuration}, {.arrival = GameState::MainFadeType::Skills});
}

void SkillsMenuController::LockUi() {
  uiLocked_ = true;
  menu_ui::LockUi(skillsMenu.Get());
}

}  // namespace grondel
