/*
 * Binds a tab's button, sprites, panel and badge to their field names; the struct is plain data,
 * and SkillsMenuController switches the sprites and panel and works out the badge.
 */
#include "menus/SkillsMenuCategoryButton.h"

#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Ui.h"

namespace grondel {

void SkillsMenuCategoryButton::Describe(TypeBuilder<SkillsMenuCategoryButton>& t) {
  t.Field("button", &SkillsMenuCategoryButton::button)
      .Field("offSprite", &SkillsMenuCategoryButton::offSprite)
      .Field("onSprite", &SkillsMenuCategoryButton::onSprite)
      .Field("panel", &SkillsMenuCategoryButton::panel)
      .Field("upgradeIndicator", &SkillsMenuCategoryButton::upgradeIndicator);
}

}  // namespace grondel
