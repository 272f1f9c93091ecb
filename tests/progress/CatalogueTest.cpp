#include "progress/ProgressFixture.h"

#include "platform/data/DataError.h"
#include "game/ProgramServices.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"

namespace grondel::testing {
namespace {

EnvironmentType Env(int length, bool continuation) {
  EnvironmentType e;
  e.length = length;
  e.continuation = continuation;
  return e;
}

TEST(Environments, CumulatedLengthsOfHeadsAndContinuations) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, bool>> environments;  // length, continuation
    std::vector<int> expected;
  };
  // A head gets its own length plus those of the continuations up to the next head: 20 + 10 + 5 =
  // 35, while the continuations keep 10 and 5. The first entry counts as a head whatever its flag,
  // so 8 + 4 = 12.
  const Case cases[] = {
      {"heads only", {{20, false}, {30, false}, {5, false}}, {20, 30, 5}},
      {"a head with two continuations, then a head", {{20, false}, {10, true}, {5, true}, {30, false}}, {35, 10, 5, 30}},
      {"the first environment's flag has no effect", {{8, true}, {4, true}, {6, false}}, {12, 4, 6}},
      {"continuations after the last head", {{10, false}, {3, false}, {2, true}, {1, true}}, {10, 6, 2, 1}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    GameData data;
    for (const auto& [length, continuation] : c.environments) data.environments.push_back(Env(length, continuation));
    data.SetupEnvironments();
    data.SetupEnvironments();  // derived again from scratch, not added up twice
    std::vector<int> got;
    for (const auto& e : data.environments) got.push_back(e.cumulatedLength);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(Environments, DistanceTextsRoundHalvesToEven) {
  struct Case {
    float tileSize;
    int tiles;
    const char* withoutUnit;
  };
  // 5 tiles of 0.5 make 2.5 and give 2, 7 make 3.5 and give 4; 3 tiles of 1.5 make 4.5 and give 4,
  // 5 make 7.5 and give 8.
  const Case cases[] = {{1, 250, "250"}, {0.5f, 5, "2"}, {0.5f, 7, "4"}, {0.5f, 6, "3"},
                        {1.5f, 3, "4"},  {1.5f, 5, "8"}, {1.5f, 0, "0"}};
  GameData data;
  for (const Case& c : cases) {
    data.tileSizeInMeters = c.tileSize;
    EXPECT_EQ(data.GetTraveledDistanceTextWithoutUnit(c.tiles), c.withoutUnit) << c.tiles << " × " << c.tileSize;
    EXPECT_EQ(data.GetTraveledDistanceTextWithUnit(c.tiles), std::string(c.withoutUnit) + " m");
  }
  // The unit is appended as it stands, so it carries its own leading space. The tile size is still
  // 1.5 from the last case, so 2 tiles give 3.
  data.distanceTraveledUnit = " yd";
  EXPECT_EQ(data.GetTraveledDistanceTextWithUnit(2), "3 yd");
}

Customization Named(CustomizationType type, std::string name, float shade) {
  Customization c(type);
  c.name = std::move(name);
  // The constructor has already given the list the number of colours its type needs; here each
  // becomes the same opaque grey.
  for (Color& color : c.colors) color = Color(shade, shade, shade, 1);
  return c;
}

class Customizations : public ::testing::Test {
 protected:
  void SetUp() override {
    data.hairColors = {Named(CustomizationType::Hair, "Raven", 0.1f), Named(CustomizationType::Hair, "Flame", 0.8f),
                       Named(CustomizationType::Hair, "Snow", 1.0f)};
    data.weaponColors = {Named(CustomizationType::Weapon, "Iron", 0.5f)};
  }
  GameData data;
};

TEST_F(Customizations, LookupsByNameFallBackOnTheFirstEntry) {
  struct Case {
    const char* name;
    const char* found;
    int index;
  };
  // An unknown name gives entry 0, the same answer as a real match on "Raven", so callers cannot
  // tell the two apart by the index.
  const Case cases[] = {{"Flame", "Flame", 1}, {"Snow", "Snow", 2}, {"", "Raven", 0},
                        {"flame", "Raven", 0},  // names compare exactly
                        {"Gone From The Data", "Raven", 0}};
  for (const Case& c : cases) {
    ASSERT_NE(data.GetCustomization(CustomizationType::Hair, c.name), nullptr);
    EXPECT_EQ(data.GetCustomization(CustomizationType::Hair, c.name)->name, c.found) << c.name;
    EXPECT_EQ(data.GetCustomizationIndex(CustomizationType::Hair, c.name), c.index) << c.name;
  }
  // Lookup by position has no such fallback: with three entries, 2 is the last valid index, and 3
  // and -1 give null.
  EXPECT_EQ(data.GetCustomization(CustomizationType::Hair, 2)->name, "Snow");
  EXPECT_EQ(data.GetCustomization(CustomizationType::Hair, 3), nullptr);
  EXPECT_EQ(data.GetCustomization(CustomizationType::Hair, -1), nullptr);
  EXPECT_EQ(data.GetCustomization(CustomizationType::Skin, "Any"), nullptr) << "an empty list has no fallback";
  // 5 lies just past the known types. Pointer lookups answer null for it, but the index lookup
  // still gives 0, so a 0 does not prove that an entry exists.
  const auto invalid = static_cast<CustomizationType>(5);
  EXPECT_EQ(data.GetCustomizations(invalid), nullptr);
  EXPECT_EQ(data.GetCustomization(invalid, "Raven"), nullptr);
  EXPECT_EQ(data.GetCustomizationIndex(invalid, "Raven"), 0);

  // The list starts with a stale name to show that it is replaced, not appended to; an invalid
  // type empties it as well.
  std::vector<std::string> names{"stale"};
  data.GetCustomizationNames(CustomizationType::Hair, names);
  EXPECT_EQ(names, (std::vector<std::string>{"Raven", "Flame", "Snow"}));
  data.GetCustomizationNames(invalid, names);
  EXPECT_TRUE(names.empty());
}

TEST_F(Customizations, ClonesCarryExactlyTheColoursOfTheirType) {
  Customization oversized = Named(CustomizationType::Weapon, "Long", 0.3f);
  oversized.colors.push_back(Color::Red());
  const Customization clone = oversized.Clone();
  EXPECT_EQ(clone.colors.size(), 3u);
  EXPECT_EQ(clone.colors[2], Color(0.3f, 0.3f, 0.3f, 1));
  Customization undersized(CustomizationType::Pants);
  // The shrink leaves two of the five colours; the clone fills the gap up to five with transparent
  // black.
  undersized.colors.resize(2, Color::White());
  EXPECT_EQ(undersized.Clone().colors.size(), 5u);
  EXPECT_EQ(undersized.Clone().colors[4], Color(0, 0, 0, 0));

  const std::pair<int, int> counts[] = {{0, 5}, {1, 1}, {2, 5}, {3, 3}, {4, 1}, {5, 0}, {-1, 0}};
  for (const auto& [type, count] : counts) {
    EXPECT_EQ(Customization::GetColorsCount(static_cast<CustomizationType>(type)), count) << type;
  }
  const Customization blank(CustomizationType::Skin);
  EXPECT_EQ(blank.name, "");
  EXPECT_EQ(blank.colors, std::vector<Color>(5, Color(0, 0, 0, 0)));
}

TEST_F(Customizations, AddReplacesInPlaceOrAppends) {
  Customization flame = Named(CustomizationType::Hair, "Flame", 0.2f);
  data.AddCustomization(flame);
  // Names identify entries: a second "Flame" takes over position 1, so the count stays at three
  // and the indexes of the others hold.
  ASSERT_EQ(data.hairColors.size(), 3u);
  EXPECT_EQ(data.hairColors[1].colors[0], Color(0.2f, 0.2f, 0.2f, 1));
  flame.colors[0] = Color::Red();
  EXPECT_NE(data.hairColors[1].colors[0], Color::Red()) << "the list holds a clone";

  data.AddCustomization(Named(CustomizationType::Hair, "Moss", 0.4f));
  ASSERT_EQ(data.hairColors.size(), 4u);
  EXPECT_EQ(data.hairColors[3].name, "Moss");

  EXPECT_EQ(data.AddNewEmptyCustomization(CustomizationType::Weapon), &data.weaponColors);
  ASSERT_EQ(data.weaponColors.size(), 2u);
  EXPECT_EQ(data.weaponColors[1].type, CustomizationType::Weapon);
  EXPECT_EQ(data.weaponColors[1].colors.size(), 3u);
  EXPECT_EQ(data.AddNewEmptyCustomization(static_cast<CustomizationType>(9)), nullptr);
}

TEST_F(Customizations, CloneByNameReplacesOnlyWhenFound) {
  Customization target(CustomizationType::Hair);
  target.name = "mine";
  // A failed lookup must leave the caller's object alone, since unlike the pointer lookup this one
  // has no fallback. A hit replaces the name along with the colours.
  EXPECT_FALSE(data.GetCustomizationClone("Nobody", target));
  EXPECT_EQ(target.name, "mine");
  EXPECT_TRUE(data.GetCustomizationClone("Snow", target));
  EXPECT_EQ(target.name, "Snow");
  EXPECT_EQ(target.colors[0], Color(1, 1, 1, 1));
}

// --- the designer data ---------------------------------------------------------------------------------

using DesignerData = ProgressTest;

TEST_F(DesignerData, LoadsAndIsUsableByANewPlayer) {
  GameData* data = CloneGameData();
  GameState* state = CloneGameState();
  ASSERT_EQ(GameData::instance, data);
  const SaveData& save = state->saveData;
  // Skills keep their level in a field of their own, apart from the save record, so it is
  // refreshed before costs and requirements are read.
  data->UpdateSkillLevels();

  // A first run works: the world moves, the four ground attacks hit.
  EXPECT_GT(data->speed.GetSpeed(save.speedLevel), 0.0f);
  for (const GroundAttackSkill* a : {&data->attack1, &data->attack2, &data->attack3, &data->attack4}) {
    EXPECT_GT(a->GetHitCheckRadius(1), 0.0f) << a->name;
    EXPECT_GT(a->GetAttackDuration(1), 0.0f) << a->name;
  }
  EXPECT_GT(data->jump.GetJumpForce(1), 0.0f) << "a pit is left with the first jump level's force";

  // The requirements that make sense: air attacks need the jumps they start from.
  EXPECT_EQ(data->jumpAttack.requiredOtherSkillRef, &data->jump);
  // Requirements are references to other skills inside the same GameData, so the pointer must lead
  // to this clone's own jump, not to that of another copy.
  EXPECT_EQ(data->doubleJumpAttack.requiredOtherSkillRef, &data->jump);
  EXPECT_EQ(data->doubleJumpAttack.requiredOtherSkillLevel, 2);
  EXPECT_EQ(data->rollAttack.requiredOtherSkillRef, &data->jump);
  EXPECT_EQ(data->rollAttack.requiredOtherSkillLevel, 2);

  // The first purchases are within reach of a run or two; the last levels are a long-term goal.
  int cheapest = 1 << 30;
  int dearest = 0;
  // If no skill qualifies, cheapest stays at 2^30 and the check against 100 fails, so an
  // unreachable first purchase is caught too.
  for (const Skill* s : data->GetSkills()) {
    if (s->HasNextLevel() && s->IsOtherSkillRequirementSatisfied()) cheapest = std::min(cheapest, s->GetNextLevelCost());
    dearest = std::max(dearest, s->levels.back().cost);
  }
  EXPECT_LE(cheapest, 100);
  EXPECT_GE(dearest, 5000);

  // Every environment has its cumulated length, and the lists hold what the hero's palette expects.
  for (const EnvironmentType& e : data->environments) EXPECT_GE(e.cumulatedLength, e.length);
  EXPECT_GE(data->skinColors.size(), 3u);
  EXPECT_EQ(data->GetCustomization(CustomizationType::Skin, save.skinCustomization), &data->skinColors[0]);
}

TEST_F(DesignerData, UpgradeBadgeFollowsTheCoins) {
  GameData* data = CloneGameData();
  GameState* state = CloneGameState();
  SaveData& save = state->saveData;
  EXPECT_FALSE(data->CanAnySkillBeUpgraded()) << "a new player has no coins";
  // A new player's jump level is 0, so levels[0] is the next one to buy; having exactly its price
  // is enough.
  save.coins = data->jump.levels[0].cost;
  EXPECT_TRUE(data->CanAnySkillBeUpgraded());
  // GetSkillLevel gives a pointer into the save record, so this writes the saved levels; the
  // skills' own level fields catch up when CanAnySkillBeUpgraded runs.
  for (Skill* s : data->GetSkills()) *save.GetSkillLevel(s->skillType) = s->GetMaxLevel();
  save.coins = 1000000;
  EXPECT_FALSE(data->CanAnySkillBeUpgraded()) << "everything bought";
  EXPECT_EQ(data->rollAttack.level, data->rollAttack.GetMaxLevel()) << "levels were refreshed";
}

TEST_F(DesignerData, ASecondCopyDestroysItself) {
  GameData* first = CloneGameData();
  // The Ref turns false once the entity is gone, which a plain pointer could not show; the
  // destruction completes within the next frame.
  Ref<Entity> second(Clone(TemplateLibrary::Get("GameData")));
  engine.Frame(0.02f);
  EXPECT_FALSE(second);
  EXPECT_EQ(GameData::instance, first);
  EXPECT_TRUE(first->GetEntity().IsKeptAcrossSceneLoads());
}

TEST_F(DesignerData, SceneChangesKeepBothSingletons) {
  Ref<GameData> data(CloneGameData());
  Ref<GameState> state(CloneGameState());
  Ref<Entity> local(engine.CreateEntity("Local"));
  engine.DestroySceneEntities();
  EXPECT_FALSE(local);
  EXPECT_TRUE(data);
  EXPECT_TRUE(state);
  EXPECT_EQ(GameData::instance, data.Get());
  EXPECT_EQ(GameState::instance, state.Get());
}

TEST_F(DesignerData, TheCheckSceneWritesTheNewPlayersRecordOnAnEmptyDirectory) {
  ProgramServices::MakeAll();
  engine.Scenes().LoadNow("ProgressCheck");
  engine.Frame(0.02f);
  EXPECT_EQ(ReadText(MainFile()),
            R"({"sfxEnabled":true,"musicEnabled":true,"coins":0,"killedEnemies":0,"destroyedObstacles":0,)"
            R"("tilesTraveled":0,"recordRunTilesTraveled":0,"maxMultiplier":1,"totalCoins":0,"speedLevel":1,)"
            R"("livesLevel":1,"furyLevel":0,"bonusLevel":0,"attack1Level":1,"attack2Level":1,"attack3Level":1,)"
            R"("attack4Level":1,"jumpLevel":0,"jumpAttackLevel":0,"doubleJumpAttackLevel":0,"rollAttackLevel":0,)"
            R"("jumpTutorialCompleted":false,"attackTutorialCompleted":false,"skinCustomization":"",)"
            R"("pantsCustomization":"","weaponCustomization":"","hairCustomization":"","jewelryCustomization":"",)"
            R"("fullscreen":false,"musicVolume":100,"sfxVolume":100,"reducedMotion":false,"jumpKey":"C","attackKey":"V","furyKey":"B"})");
  EXPECT_EQ(Log::Captured().find("error"), std::string::npos) << Log::Captured();
}

// --- broken designer data ------------------------------------------------------------------------------

/// The real catalogue with one value changed at a JSON pointer.
Json BrokenCatalogue(const std::string& pointer, const Json& value) {
  Json doc = ReadJsonFile(DataPath("templates/GameData.json"));
  // Pointers in the cases are relative to the fields of the template's first component. The change
  // is made to the parsed document in memory, so the file on disk stays as it is.
  Json& fields = doc["components"][0]["GameData"];
  fields[Json::json_pointer(pointer)] = value;
  return doc;
}

TEST_F(DesignerData, BrokenCataloguesStopWithTheirPlace) {
  struct Case {
    const char* pointer;
    Json value;
    const char* reported;  // pointer in the message
  };
  const Case cases[] = {
      {"/fury/duration", Json{{"type", "Values"}, {"values", Json::array()}}, "/fury/duration/values"},
      {"/lives/levels", Json::array({Json{{"name", "Only"}, {"cost", 5}}}), "/lives/immortalityDuration"},
      {"/jump/levels", Json::array(), "/jump/levels"},
      {"/bonus/levels/1/cost", -3, "/bonus/levels/1/cost"},
      {"/speed/skillType", "Fury", "/speed/skillType"},
      {"/rollAttack/requiredOtherSkillLevel", 9, "/rollAttack/requiredOtherSkillLevel"},
      {"/environments/0/traps", Json::array({Json{{"start", 1}, {"length", 2}}}), "/environments/0/traps/0/start"},
      {"/environments/0/traps", Json::array({Json{{"start", 50}, {"length", 10}}}), "/environments/0/traps/0"},
      {"/environments/0/traps", Json::array({Json{{"start", 10}, {"length", 2}}, Json{{"start", 13}, {"length", 1}}}),
       "/environments/0/traps/1/start"},
      {"/environments/1/enemyChance", 1.5, "/environments/1/enemyChance"},
      {"/environments/2/length", 0, "/environments/2/length"},
      {"/environments", Json::array(), "/environments"},
      {"/hairColors", Json::array(), "/hairColors"},
      {"/weaponColors/0/colors", Json::array({"#FFFFFF"}), "/weaponColors/0/colors"},
      {"/skinColors/1/name", "Sunburnt", "/skinColors/1/name"},
      {"/pantsColors/0/type", "Hair", "/pantsColors/0/type"},
      // Curves give, at every level a run can play, what the game can play with.
      {"/speed/speed", Json{{"type", "Linear"}, {"min", 0.0}, {"max", 1.5}}, "/speed/speed"},
      {"/speed/speed", Json{{"type", "Values"}, {"values", {1.0, -2.0}}}, "/speed/speed"},
      {"/speed/speed", Json{{"type", "Min"}, {"min", 1e9}}, "/speed/speed"},
      {"/fury/enemiesCount", Json{{"type", "Linear"}, {"min", 20}, {"max", 0}}, "/fury/enemiesCount"},
      {"/jump/jumpForce", Json{{"type", "Exponential"}, {"min", 6750}, {"max", 1e8}}, "/jump/jumpForce"},
      // Spawn groups: members made ahead three times each, never stacked at one place.
      {"/environments/0/bonusesGroups/0/count", 1000000000, "/environments/0/bonusesGroups/0/count"},
      {"/environments/0/bonusesGroups/0/count", 51, "/environments/0/bonusesGroups/0/count"},
      {"/environments/0/bonusesGroups/0/countVariation", 46, "/environments/0/bonusesGroups/0"},
      {"/environments/0/bonusesGroups/0/distance", 0, "/environments/0/bonusesGroups/0/distance"},
      {"/environments/0/bonusesGroups/3/distanceVariation", 16, "/environments/0/bonusesGroups/3/distanceVariation"},
      // References: a required sprite is never none, and each template is of the kind its list spawns.
      {"/environments/5/groundSprites/0", nullptr, "/environments/5/groundSprites/0"},
      {"/environments/0/enemiesPrefabs/0", "Grondel", "/environments/0/enemiesPrefabs/0"},
      {"/environments/0/obstaclesPrefabs/1", "BonusCoin", "/environments/0/obstaclesPrefabs/1"},
      {"/environments/0/bonusesGroups/0/prefabs/0", "GameController", "/environments/0/bonusesGroups/0/prefabs/0"},
      {"/environments/1/enemiesGroups", Json::array({Json{{"count", 2}, {"prefabs", {"EnemyAttacker", "ObstacleCrate"}}}}),
       "/environments/1/enemiesGroups/0/prefabs/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    const std::string name = std::string("Broken") + std::to_string(&c - cases);
    try {
      // A value out of its field's range is refused as the file is read, the rest when it is applied.
      Clone(TemplateLibrary::Add(name, BrokenCatalogue(c.pointer, c.value), name + ".json"));
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      // The file and the place in it, as a designer would look it up.
      EXPECT_EQ(e.File(), name + ".json");
      EXPECT_EQ(e.Pointer(), std::string("/components/0/GameData") + c.reported) << e.what();
    }
    EXPECT_EQ(GameData::instance, nullptr) << "a broken catalogue never becomes the instance";
  }
}

}  // namespace
}  // namespace grondel::testing
