#include "menus/DeniedShake.h"
#include "menus/SkillsAndInfoFixture.h"
#include "menus/SkillsMenuController.h"

namespace grondel::testing {
namespace {

/// The real file layer, with the save's writes failing (a full disk, a read-only medium).
class FailingWrites : public FileSystem {
 public:
  // Reports failure without writing anything, so the file keeps its earlier text.
  bool WriteAllText(const std::string&, std::string_view, bool) override { return false; }
};

class SkillsMenu : public MenuSceneTest {
 protected:
  // Null when the scene is not loaded, so tests that outlive the menu hold a Ref instead.
  SkillsMenuController* Menu() const {
    Entity* e = engine.Find("Skills Menu Controller");
    return e ? e->GetComponent<SkillsMenuController>() : nullptr;
  }
  static std::string TextOf(const Ref<Text>& t) { return t.Get() ? t.Get()->GetText() : "(no label)"; }
  // A missing button counts as one that cannot be pressed.
  static bool CanPress(const Ref<Button>& b) { return b.Get() && b.Get()->IsInteractable(); }
  // A reference into the live record, so writing to it changes what the menu reads without a save
  // file. GameState::instance must exist by then.
  SaveData& Record() const { return GameState::instance->saveData; }
  /// Opens the tab that holds the row, so that its controls can be tapped.
  void OpenTabOf(int tab) {
    // The tests use tab 0 for speed, lives and fury, 1 for the attacks, 2 for the jumps and 3 for
    // the colour pickers.
    Tap(Menu()->categoryButtons[static_cast<size_t>(tab)].button.Get());
  }
};

TEST_F(SkillsMenu, RowsShowLevelsCostsAndWhetherTheNextLevelCanBeBought) {
  Open("Skills Menu");
  const struct Case {
    const char* what;
    SkillType skill;
    int level;
    int coins;
    int jumpLevel;
    const char* name;
    int pips;
    const char* effect;
    const char* cost;
    bool canBuy;
  } cases[] = {
      {"affordable exactly", SkillType::Speed, 1, 400, 0, "Steady Pace", 1, "<b>Quick Feet</b>  speed \u00D71.12", "400", true},
      {"one coin short", SkillType::Speed, 1, 399, 0, "Steady Pace", 1, "<b>Quick Feet</b>  speed \u00D71.12", "400", false},
      {"at its maximum", SkillType::Speed, 5, 100000, 0, "Stormfoot", 5, "speed \u00D71.5", "", false},
      {"not bought yet", SkillType::Lives, 0, 120, 0, "Lives", 0, "<b>Second Wind</b>  1 spare life, 2 s unhurt", "120", true},
      {"requirement missing", SkillType::JumpAttack, 0, 100000, 0, "Jump Attack", 0, "Needs Jump", "150", false},
      {"requirement met", SkillType::JumpAttack, 0, 150, 1, "Jump Attack", 0, "<b>Falling Blade</b>  0.15 s on landing", "150", true},
      {"needs the second jump level", SkillType::DoubleJumpAttack, 0, 100000, 1, "Sky Dive", 0, "Needs Double Jump", "600", false},
      {"a middle level", SkillType::Fury, 2, 0, 0, "Bloodlust", 2, "<b>Rage</b>  fury in 15 kills, lasts 7 s", "2000", false},
      {"a rise over the level before", SkillType::Attack1, 1, 0, 0, "Slash", 1, "<b>Keen Slash</b>  reach +14%, hits 0.28 s", "150", false},
      {"a level the curves do not change", SkillType::Jump, 1, 0, 1, "Jump", 1, "<b>Double Jump</b>", "400", false},
      // Each skill's figures come from its own curves.
      {"bonus", SkillType::Bonus, 0, 0, 0, "Bonus", 0, "<b>Coin Grabber</b>  coins \u00D71, fury \u00D71", "80", false},
      {"second ground attack", SkillType::Attack2, 1, 0, 0, "Overhead Chop", 1, "<b>Heavy Chop</b>  reach +13%, hits 0.31 s", "200", false},
      {"third ground attack", SkillType::Attack3, 1, 0, 0, "Thrust", 1, "<b>Deep Thrust</b>  reach +15%, hits 0.33 s", "250", false},
      {"fourth ground attack", SkillType::Attack4, 1, 0, 0, "Whirl", 1, "<b>Wide Whirl</b>  reach +13%, hits 0.34 s", "300", false},
      {"double-jump attack", SkillType::DoubleJumpAttack, 1, 0, 2, "Sky Dive", 1, "<b>Thunder Dive</b>  impact +27%, 0.4 s on landing", "2000", false},
      {"roll", SkillType::Roll, 1, 0, 2, "Roll", 1, "<b>Double Roll</b>  2 rolls, reach +21%", "1800", false},
      // A damaged or edited save: read as the nearest level the skill has.
      {"saved above the maximum", SkillType::Speed, 9, 100000, 0, "Stormfoot", 5, "speed \u00D71.5", "", false},
      {"saved below zero", SkillType::Lives, -3, 120, 0, "Lives", 0, "<b>Second Wind</b>  1 spare life, 2 s unhurt", "120", true},
  };
  for (const Case& c : cases) {
    Record() = SaveData{};
    *Record().GetSkillLevel(c.skill) = c.level;
    Record().jumpLevel = c.skill == SkillType::Jump ? c.level : c.jumpLevel;
    Record().coins = c.coins;
    engine.Scenes().LoadNow("Skills Menu");
    Frame();  // the set-up
    SkillsMenuController::SkillData* row = Menu()->GetSkillDataForSkillType(c.skill);
    ASSERT_NE(row, nullptr) << c.what;
    EXPECT_EQ(TextOf(row->nameLabel), c.name) << c.what;
    EXPECT_EQ(TextOf(row->descriptionLabel), row->skill->description) << c.what;
    EXPECT_FALSE(row->skill->description.empty()) << c.what << ": every skill says what it does";
    EXPECT_EQ(row->LitPips(), c.pips) << c.what;
    EXPECT_EQ(row->levelPips.Get()->Children().size(), static_cast<size_t>(row->skill->GetMaxLevel())) << c.what;
    EXPECT_EQ(TextOf(row->effectLabel), c.effect) << c.what;
    EXPECT_EQ(row->effectLabel.Get()->color, std::string(c.effect).rfind("Needs", 0) == 0 ? row->lockedColor : row->effectColor)
        << c.what;
    EXPECT_EQ(TextOf(row->costLabel), c.cost) << c.what;
    const bool maxed = *c.cost == '\0';
    EXPECT_EQ(row->buyButton.Get()->GetEntity().IsActiveSelf(), !maxed) << c.what << ": a mastered skill shows no price";
    EXPECT_EQ(row->maxedSign.Get()->IsActiveSelf(), maxed) << c.what;
    EXPECT_EQ(CanPress(row->buyButton), c.canBuy) << c.what;
    EXPECT_EQ(*Record().GetSkillLevel(c.skill), c.level) << c.what << ": showing a level never rewrites it";
  }
}

TEST_F(SkillsMenu, PickersNameTheChosenColour) {
  WriteSave(R"({"skinCustomization":"Sunburnt"})");
  Open("Skills Menu");
  SkillsMenuController* menu = Menu();
  EXPECT_EQ(TextOf(menu->skinCustomization.nameLabel), "Sunburnt");
  menu->OnNextCustomization(menu->skinCustomization);
  const Customization* next = GameData::instance->GetCustomization(CustomizationType::Skin, menu->skinCustomization.index);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(TextOf(menu->skinCustomization.nameLabel), next->name);
  EXPECT_EQ(Saved().at("skinCustomization"), next->name);
}

TEST_F(SkillsMenu, BuyingTakesTheCoinsRaisesTheLevelAndSavesAtOnce) {
  WriteSave(R"({"coins":500,"totalCoins":2000,"speedLevel":1})");
  Open("Skills Menu");
  SkillsMenuController* menu = Menu();
  Tap(menu->speed.buyButton.Get());

  const Json saved = Saved();
  EXPECT_EQ(saved.at("coins"), 100);
  EXPECT_EQ(saved.at("speedLevel"), 2);
  EXPECT_EQ(saved.at("totalCoins"), 2000) << "the lifetime total stays";
  EXPECT_EQ(TextOf(menu->coinsLabel), "100");
  EXPECT_EQ(TextOf(menu->speed.nameLabel), "Quick Feet");
  EXPECT_EQ(menu->speed.LitPips(), 2);
  EXPECT_EQ(TextOf(menu->speed.costLabel), "1200");
  EXPECT_FALSE(CanPress(menu->speed.buyButton));
  EXPECT_EQ(menu->CurrentSelection(), menu->speed.backgroundButton.Get()) << "the bought skill is shown";
  EXPECT_EQ(menu->speed.backgroundButton.Get()->GetEntity().GetComponent<Image>()->color,
            menu->skillBackgroundSelectedColor);
}

TEST_F(SkillsMenu, AFailedSaveLeavesTheFileAsItWasAndSaysSo) {
  const char* before = R"({"coins":500,"speedLevel":1})";
  WriteSave(before);
  Open("Skills Menu");
  FailingWrites failing;
  // The file layer is replaced only after the scene has opened, and put back before the local
  // object goes out of scope. SavedText reads the disk directly and does not depend on it.
  Files::Set(&failing);
  Tap(Menu()->speed.buyButton.Get());
  Files::Set(nullptr);
  EXPECT_EQ(SavedText(), before) << "coins and level on disk are as they were";
  EXPECT_NE(Log::Captured().find("not on disk yet"), std::string::npos) << Log::Captured();
  EXPECT_EQ(Record().coins, 100) << "the purchase stays in the record, so the next save writes it";
  // The 100 coins left do not cover the 120 for a life.
  Tap(Menu()->lives.buyButton.Get());  // nothing more to buy: no save is tried
  // Changing a colour saves the whole record, which brings the earlier purchase to disk with it.
  Menu()->OnNextCustomization(Menu()->skinCustomization);
  EXPECT_EQ(Saved().at("speedLevel"), 2) << "the next save writes it";
}

TEST_F(SkillsMenu, BuyingARequiredSkillUnlocksItsDependentsAndTheFirstJumpEnablesItsHint) {
  WriteSave(R"({"coins":1000,"jumpLevel":0})");
  Open("Skills Menu");
  SkillsMenuController* menu = Menu();
  // The jump rows lie on another tab, and a tap reaches only controls that are shown.
  OpenTabOf(2);
  EXPECT_FALSE(CanPress(menu->jumpAttack.buyButton));
  EXPECT_FALSE(GameState::instance->showJumpTutorial);

  Tap(menu->jump.buyButton.Get());
  EXPECT_EQ(Saved().at("jumpLevel"), 1);
  EXPECT_TRUE(CanPress(menu->jumpAttack.buyButton)) << "the dependent row is refreshed at once";
  EXPECT_FALSE(CanPress(menu->doubleJumpAttack.buyButton)) << "the double-jump attack needs the double jump";
  EXPECT_TRUE(GameState::instance->showJumpTutorial);

  // Cleared by hand, so that a second purchase setting it again would be noticed.
  GameState::instance->showJumpTutorial = false;
  Tap(menu->jump.buyButton.Get());
  EXPECT_EQ(Saved().at("jumpLevel"), 2);
  EXPECT_FALSE(GameState::instance->showJumpTutorial) << "only the first jump level sets the hint";
  // The first jump level costs 30 and the second 400, which leaves 570.
  EXPECT_EQ(Saved().at("coins"), 1000 - 30 - 400);
}

TEST_F(SkillsMenu, ATapOnABuyButtonThatCannotBuyShakesItAndChangesNothing) {
  const char* before = R"({"coins":10,"speedLevel":1})";
  WriteSave(before);
  Open("Skills Menu");
  SkillsMenuController* menu = Menu();
  auto* shake = menu->lives.buyButton.Get()->GetEntity().GetComponent<DeniedShake>();
  ASSERT_NE(shake, nullptr);
  // Taken before the tap, while the button is still at rest.
  const Vec3 rest = shake->GetEntity().LocalPosition();
  Tap(menu->lives.buyButton.Get());
  EXPECT_TRUE(shake->IsPlaying());
  EXPECT_EQ(SavedText(), before);
  EXPECT_EQ(Record().coins, 10);
  // Sixty frames are one second, long enough for the shake to end.
  Frames(60);
  EXPECT_FALSE(shake->IsPlaying());
  EXPECT_EQ(shake->GetEntity().LocalPosition().x, rest.x) << "the button comes back to its place";
}

TEST_F(SkillsMenu, BadgesMarkTheTabsWhereSomethingCanBeBought) {
  // With 120 coins the life is affordable exactly and the jump easily, but no attack is. Buying
  // the life leaves 0 coins, which must clear the badge of the jump tab as well, although nothing
  // was bought there.
  WriteSave(R"({"coins":120,"speedLevel":1,"livesLevel":0,"attack1Level":1,"attack2Level":1,"attack3Level":1,"attack4Level":1})");
  Open("Skills Menu");
  SkillsMenuController* menu = Menu();
  const auto badge = [&](int tab) { return menu->categoryButtons[static_cast<size_t>(tab)].upgradeIndicator.Get()->IsActiveSelf(); };
  EXPECT_TRUE(badge(0)) << "a spare life costs 120";
  EXPECT_FALSE(badge(1)) << "the cheapest second attack level costs 150";
  EXPECT_TRUE(badge(2)) << "the jump costs 30";
  Tap(menu->lives.buyButton.Get());
  EXPECT_FALSE(badge(0));
  EXPECT_FALSE(badge(2)) << "no coins are left";
}

TEST_F(SkillsMenu, TabsShowTheirPanelAndClearTheSelection) {
  Open("Skills Menu");
  SkillsMenuController* menu = Menu();
  // Reads each panel's own active flag.
  const auto panelShown = [&](int tab) { return menu->categoryButtons[static_cast<size_t>(tab)].panel.Get()->IsActiveSelf(); };
  EXPECT_TRUE(panelShown(0));
  EXPECT_FALSE(panelShown(1));
  // A selection is made first, so that the change of tab has something to clear.
  Tap(menu->fury.backgroundButton.Get());
  EXPECT_EQ(menu->CurrentSelection(), menu->fury.backgroundButton.Get());

  OpenTabOf(1);
  EXPECT_FALSE(panelShown(0));
  EXPECT_TRUE(panelShown(1));
  EXPECT_EQ(menu->CurrentSelection(), nullptr);
  EXPECT_EQ(menu->fury.backgroundButton.Get()->GetEntity().GetComponent<Image>()->color, menu->skillBackgroundColor);
  EXPECT_EQ(menu->categoryButtons[1].button.Get()->GetEntity().GetComponent<Image>()->sprite, menu->categoryButtons[1].onSprite);
  EXPECT_EQ(menu->categoryButtons[0].button.Get()->GetEntity().GetComponent<Image>()->sprite, menu->categoryButtons[0].offSprite);

  OpenTabOf(0);
  // The icon selects the same row as the background does, and the selection is reported as the
  // background button in both cases.
  Tap(menu->fury.iconButton.Get());
  EXPECT_EQ(menu->CurrentSelection(), menu->fury.backgroundButton.Get()) << "one tap selects the row again";
}

TEST_F(SkillsMenu, PickersWrapAtBothEndsAndSaveEachChoice) {
  Open("Skills Menu");
  SkillsMenuController* menu = Menu();
  OpenTabOf(3);
  // A reference to the menu's own panel, so its index is current after each tap.
  SkillsMenuController::CustomizationPanel& skin = menu->skinCustomization;
  const std::vector<Customization>& skins = GameData::instance->skinColors;
  // With a single colour the first and the last would be the same, and wrapping would prove
  // nothing.
  ASSERT_GE(skins.size(), 2u);
  EXPECT_EQ(skin.index, 0);

  Tap(skin.prevoiusButton.Get());
  EXPECT_EQ(skin.index, static_cast<int>(skins.size()) - 1) << "back from the first is the last";
  EXPECT_EQ(Saved().at("skinCustomization"), skins.back().name);
  EXPECT_EQ(skin.swatchImage.Get()->color, skins.back().colors[2]) << "the swatch shows the base shade";

  Tap(skin.nextButton.Get());
  EXPECT_EQ(skin.index, 0) << "on from the last is the first";
  EXPECT_EQ(Saved().at("skinCustomization"), skins.front().name);

  // No jewelry colour was saved, so this picker starts at index 0 and one step leads to index 1.
  Tap(menu->jewelryCustomization.nextButton.Get());
  EXPECT_EQ(Saved().at("jewelryCustomization"), GameData::instance->jewelryColors[1].name);
  EXPECT_EQ(Saved().at("skinCustomization"), skins.front().name) << "each picker writes its own part";
}

TEST_F(SkillsMenu, ASavedColourThatNoLongerExistsStartsAtTheFirstAndIsKeptUntilChanged) {
  const char* before = R"({"hairCustomization":"Peacock Blue"})";
  WriteSave(before);
  Open("Skills Menu");
  // An unknown name falls back to index 0 for display, but neither opening the menu nor the frames
  // after it write that choice to the file.
  EXPECT_EQ(Menu()->hairCustomization.index, 0);
  Frames(10);
  EXPECT_EQ(SavedText(), before);
  // Called directly, so the picker's tab need not be open. The step starts from the fallback index
  // 0 and therefore saves the second colour.
  Menu()->OnNextCustomization(Menu()->hairCustomization);
  EXPECT_EQ(Saved().at("hairCustomization"), GameData::instance->hairColors[1].name);
}

TEST_F(SkillsMenu, TheBackKeyLeavesForMainWithTheSkillsFade) {
  Open("Skills Menu");
  // Held as a Ref because the controller is destroyed with its scene, which the end of the test
  // checks.
  Ref<SkillsMenuController> menu(Menu());
  PressKey(Key::Escape);
  EXPECT_EQ(GameState::instance->mainFadeType, GameState::MainFadeType::Skills);
  EXPECT_TRUE(menu->IsUiLocked());
  // Ten frames fall within the fade out, so Main must not have loaded yet.
  Frames(10);
  EXPECT_FALSE(MainSceneLoaded()) << "the fade out runs first";
  PressKey(Key::Escape);  // again during the fade out: a second fade, the same single load
  Frames(90);
  EXPECT_TRUE(MainSceneLoaded());
  EXPECT_EQ(menu.Get(), nullptr);
  EXPECT_EQ(engine.Find("Fade Image"), nullptr) << "the menu's fades went with it";
}

}  // namespace
}  // namespace grondel::testing
