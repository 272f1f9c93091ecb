#include "menus/SkillsMenuSkillData.h"

#include <algorithm>

#include "menus/SkillEffectText.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {

void SkillsMenuSkillData::Describe(TypeBuilder<SkillsMenuSkillData>& t) {
  t.Field("iconImage", &SkillsMenuSkillData::iconImage)
      .Field("nameLabel", &SkillsMenuSkillData::nameLabel)
      .Field("descriptionLabel", &SkillsMenuSkillData::descriptionLabel)
      .Field("effectLabel", &SkillsMenuSkillData::effectLabel)
      .Field("effectColor", &SkillsMenuSkillData::effectColor)
      .Field("lockedColor", &SkillsMenuSkillData::lockedColor)
      .Field("levelPips", &SkillsMenuSkillData::levelPips)
      .Field("pipOnSprite", &SkillsMenuSkillData::pipOnSprite)
      .Field("pipOffSprite", &SkillsMenuSkillData::pipOffSprite)
      .Field("pipSize", &SkillsMenuSkillData::pipSize)
      .Field("pipSpacing", &SkillsMenuSkillData::pipSpacing)
      .Field("costLabel", &SkillsMenuSkillData::costLabel)
      .Field("buyButton", &SkillsMenuSkillData::buyButton)
      .Field("maxedSign", &SkillsMenuSkillData::maxedSign)
      .Field("backgroundButton", &SkillsMenuSkillData::backgroundButton)
      .Field("iconButton", &SkillsMenuSkillData::iconButton);
}

namespace {

int Coins() { return GameState::instance ? GameState::instance->saveData.coins : 0; }

}  // namespace

std::string SkillsMenuSkillData::GetLevelName() const {
  if (!skill) return {};
  if (skill->level <= 0 || skill->levels.empty()) return skill->name;
  // levels[0] describes level 1, so the level reached sits at level - 1 and the next one, in
  // Refresh, at level.
  const std::string& levelName = skill->levels[static_cast<size_t>(skill->level - 1)].name;
  return levelName.empty() ? skill->name : levelName;
}

std::string SkillsMenuSkillData::GetRequirementName() const {
  const Skill* required = skill ? skill->requiredOtherSkillRef : nullptr;
  if (!required) return {};
  const int level = skill->requiredOtherSkillLevel;
  if (level >= 1 && level <= required->GetMaxLevel()) {
    const std::string& levelName = required->levels[static_cast<size_t>(level - 1)].name;
    if (!levelName.empty()) return levelName;
  }
  return required->name;
}

std::string SkillsMenuSkillData::GetEffectText() const {
  if (!skill) return {};
  const GameData* data = GameData::instance;
  if (!skill->HasNextLevel()) return data ? SkillEffectText::ForLevel(*data, *skill, skill->level) : std::string();
  if (!skill->IsOtherSkillRequirementSatisfied()) return "Needs " + GetRequirementName();
  const Skill::Level& next = skill->levels[static_cast<size_t>(skill->level)];
  const std::string figures = data ? SkillEffectText::ForLevel(*data, *skill, skill->level + 1) : std::string();
  const std::string name = next.name.empty() ? skill->name : next.name;
  return figures.empty() ? "<b>" + name + "</b>" : "<b>" + name + "</b>  " + figures;
}

int SkillsMenuSkillData::LitPips() const {
  const Entity* pips = levelPips.Get();
  if (!pips || pips->Children().empty()) return -1;
  int lit = 0;
  for (const Entity* pip : pips->Children()) {
    const Image* image = pip->GetComponent<Image>();
    if (image && image->sprite == pipOnSprite && pip->IsActiveSelf()) ++lit;
  }
  return lit;
}

void SkillsMenuSkillData::UpdatePips() {
  Entity* pips = levelPips.Get();
  if (!pips || !skill) return;
  const int count = skill->GetMaxLevel();
  // Made once, at the row's first refresh: one pip per level, centred in the container.
  while (static_cast<int>(pips->Children().size()) < count) {
    const int i = static_cast<int>(pips->Children().size());
    Entity* pip = Engine::Get().CreateEntity("Pip " + std::to_string(i + 1), pips);
    UiRect* rect = pip->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {pipSize, pipSize};
    rect->anchoredPosition = {(static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * pipSpacing, 0.0f};
    pip->AddComponent<Image>()->raycastTarget = false;
  }
  int i = 0;
  for (Entity* pip : pips->Children()) {
    if (Image* image = pip->GetComponent<Image>()) image->SetSprite(i < skill->level ? pipOnSprite : pipOffSprite);
    ++i;
  }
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
  if (Text* t = descriptionLabel.Get()) t->SetText(skill->description);
  if (Text* t = effectLabel.Get()) {
    t->SetText(GetEffectText());
    t->color = skill->HasNextLevel() && !skill->IsOtherSkillRequirementSatisfied() ? lockedColor : effectColor;
  }
  UpdatePips();
  if (Text* t = costLabel.Get()) t->SetText(nextLevelData ? GameState::FormatCoinsText(nextLevelData->cost) : std::string());
  // A mastered skill has no price: its button gives way to the sign.
  if (Button* b = buyButton.Get()) b->GetEntity().SetActive(nextLevelData != nullptr);
  if (Entity* sign = maxedSign.Get()) sign->SetActive(nextLevelData == nullptr);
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
