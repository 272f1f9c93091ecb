/*
 * Keeps one skill row in step with the save record and carries out its purchases. NextLevel checks
 * the price, takes the coins, writes the new level through setLevelEvent and then refreshes this
 * row and its dependents. Refresh has to run before the first purchase, because it sets the
 * nextLevelData that NextLevel requires.
 */
#include "menus/SkillsMenuSkillData.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"
#include "progress/GameState.h"

namespace grondel {

void SkillsMenuSkillData::Describe(TypeBuilder<SkillsMenuSkillData>& t) {
  t.Field("iconImage", &SkillsMenuSkillData::iconImage)
      .Field("nameLabel", &SkillsMenuSkillData::nameLabel)
      .Field("levelLabel", &SkillsMenuSkillData::levelLabel)
      .Field("costLabel", &SkillsMenuSkillData::costLabel)
      .Field("buyButton", &SkillsMenuSkillData::buyButton)
      .Field("backgroundButton", &SkillsMenuSkillData::backgroundButton)
      .Field("iconButton", &SkillsMenuSkillData::iconButton);
}

namespace {

int Coins() { return GameState::instance ? GameState::instance->saveData.coins : 0; }

}  // namespace

std::string SkillsMenuSkillData::LevelText(int level, int maxLevel) {
  // Level 7 of 5 is drawn as five asterisks, and a negative maximum counts as 0, so neither repeat
  // count below can go negative.
  const int reached = std::clamp(level, 0, std::max(maxLevel, 0));
  return std::string(static_cast<size_t>(reached), '*') + std::string(static_cast<size_t>(std::max(maxLevel, 0) - reached), '-');
}

std::string SkillsMenuSkillData::GetLevelName() const {
  if (!skill) return {};
  if (skill->level <= 0 || skill->levels.empty()) return skill->name;
  // levels[0] describes level 1, so the level reached sits at level - 1 and the next one, in
  // Refresh, at level.
  const std::string& levelName = skill->levels[static_cast<size_t>(skill->level - 1)].name;
  return levelName.empty() ? skill->name : levelName;
}

bool SkillsMenuSkillData::CanAffordNextLevel() const { return skill && skill->CanAffordNextLevel(Coins()); }

void SkillsMenuSkillData::UpdateBuyButton() {
  if (Button* b = buyButton.Get()) b->SetInteractable(CanAffordNextLevel());
}

void SkillsMenuSkillData::Refresh() {
  if (!skill) return;
  // The save record is the one truth; a level it cannot hold is read as the nearest one it can.
  skill->level = std::clamp(getLevelEvent ? getLevelEvent() : skill->level, 0, skill->GetMaxLevel());
  nextLevelData = skill->HasNextLevel() ? &skill->levels[static_cast<size_t>(skill->level)] : nullptr;
  if (Image* icon = iconImage.Get()) {
    if (skill->iconSprite) icon->SetSprite(skill->iconSprite);
  }
  if (Text* t = nameLabel.Get()) t->SetText(GetLevelName());
  if (Text* t = levelLabel.Get()) t->SetText(LevelText(skill->level, skill->GetMaxLevel()));
  if (Text* t = costLabel.Get()) t->SetText(nextLevelData ? GameState::FormatCoinsText(nextLevelData->cost) : "Max");
  UpdateBuyButton();
}

bool SkillsMenuSkillData::NextLevel() {
  if (!CanAffordNextLevel() || !nextLevelData || !GameState::instance) return false;
  GameState::instance->saveData.coins -= nextLevelData->cost;
  skill->level += 1;
  // The write must come before Refresh, which reads the level back through getLevelEvent and would
  // otherwise restore the old one.
  setLevelEvent.Invoke(skill->level);
  Refresh();
  // The new level may have met their requirement, which can turn their buy buttons on.
  for (SkillsMenuSkillData* dependent : dependentOtherSkills) dependent->Refresh();
  return true;
}

}  // namespace grondel
