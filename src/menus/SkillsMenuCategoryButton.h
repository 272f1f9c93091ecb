#pragma once

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace grondel {

class Button;
class Entity;
class Sprite;

/// A tab of the skills menu (SkillsMenuController::CategoryButton): its button with the sprites of the
/// tab at rest and open, the panel it shows, and the badge shown while something on it can be bought.
struct SkillsMenuCategoryButton {
  static constexpr const char* TYPE_NAME = "SkillsMenuController.CategoryButton";
  static void Describe(TypeBuilder<SkillsMenuCategoryButton>& t);

  Ref<Button> button;
  Sprite* offSprite = nullptr;
  Sprite* onSprite = nullptr;
  Ref<Entity> panel;
  Ref<Entity> upgradeIndicator;
};

}  // namespace grondel
