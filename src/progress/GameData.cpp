#include "progress/GameData.h"

#include <cstdint>
#include <limits>
#include <set>
#include <tuple>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/EntityDesc.h"
#include "progress/GameState.h"
#include "progress/SkillTable.h"

namespace grondel {

void GameData::Describe(TypeBuilder<GameData>& t) {
  t.Field("environments", &GameData::environments)
      .Field("distanceTraveledUnit", &GameData::distanceTraveledUnit)
      .Field("tileSizeInMeters", &GameData::tileSizeInMeters, 0.0f, 1000.0f)
      .Field("speed", &GameData::speed)
      .Field("lives", &GameData::lives)
      .Field("fury", &GameData::fury)
      .Field("bonus", &GameData::bonus)
      .Field("attack1", &GameData::attack1)
      .Field("attack2", &GameData::attack2)
      .Field("attack3", &GameData::attack3)
      .Field("attack4", &GameData::attack4)
      .Field("jump", &GameData::jump)
      .Field("jumpAttack", &GameData::jumpAttack)
      .Field("doubleJumpAttack", &GameData::doubleJumpAttack)
      .Field("rollAttack", &GameData::rollAttack)
      .Field("skinColors", &GameData::skinColors)
      .Field("hairColors", &GameData::hairColors)
      .Field("pantsColors", &GameData::pantsColors)
      .Field("weaponColors", &GameData::weaponColors)
      .Field("jewelryColors", &GameData::jewelryColors);
  t.Check(&GameData::Validate);
}
GRONDEL_REGISTER_COMPONENT(GameData);

void GameData::OnCreate() {
  if (instance) {
    Destroy(&GetEntity());
    return;
  }
  instance = this;
  GetEntity().KeepAcrossSceneLoads();
  SetupSkillsDependencies();
  SetupEnvironments();
}

// A duplicate destroyed by OnCreate also comes through here; the comparison keeps it from clearing
// the pointer to the first one.
void GameData::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// --- skills --------------------------------------------------------------------------------------------

std::array<Skill*, GameData::SKILLS_COUNT> GameData::GetSkills() {
  std::array<Skill*, SKILLS_COUNT> skills{};
  for (size_t i = 0; i < skills.size(); ++i) skills[i] = GetSkillForSkillType(SKILLS_IN_CATALOGUE_ORDER[i]);
  return skills;
}

std::array<const Skill*, GameData::SKILLS_COUNT> GameData::GetSkills() const {
  std::array<const Skill*, SKILLS_COUNT> skills{};
  for (size_t i = 0; i < skills.size(); ++i) skills[i] = GetSkillForSkillType(SKILLS_IN_CATALOGUE_ORDER[i]);
  return skills;
}

Skill* GameData::GetSkillForSkillType(SkillType type) {
  // Casting const away is allowed because this overload is only called on a non-const object; the
  // switch stays in one place.
  return const_cast<Skill*>(static_cast<const GameData*>(this)->GetSkillForSkillType(type));
}

const Skill* GameData::GetSkillForSkillType(SkillType type) const {
  const auto skill = SkillRowOf(type).skill;
  return skill ? skill(*this) : nullptr;
}

void GameData::UpdateSkillLevels() {
  if (!GameState::instance) {
    // Levels keep their former values in this case.
    Log::ErrorOnce("GameData.UpdateSkillLevels", "skill levels asked for before the game state exists");
    return;
  }
  UpdateSkillLevels(GameState::instance->saveData);
}

int GameData::GetSkillLevel(SkillType type, const SaveData& saveData) const {
  const Skill* skill = GetSkillForSkillType(type);
  const int* saved = saveData.GetSkillLevel(type);
  return skill && saved ? skill->ClampLevel(*saved) : 0;
}

void GameData::UpdateSkillLevels(const SaveData& saveData) {
  // Each skill takes its level field of the record: speed takes speedLevel, and so on (SkillRow).
  for (SkillType type : SKILLS_IN_CATALOGUE_ORDER) GetSkillForSkillType(type)->level = GetSkillLevel(type, saveData);
}

bool GameData::CanAnySkillBeUpgraded() {
  // Before the game state exists the answer is simply no, without the error that UpdateSkillLevels
  // would log.
  if (!GameState::instance) return false;
  const int coins = GameState::instance->saveData.coins;
  // CanAffordNextLevel is asked of the skills themselves, so their levels are brought up to date
  // first; the call therefore changes this object.
  UpdateSkillLevels();
  for (const Skill* skill : GetSkills()) {
    if (skill->CanAffordNextLevel(coins)) return true;
  }
  return false;
}

void GameData::SetupSkillsDependencies() {
  for (Skill* skill : GetSkills()) SetupSkillDependency(*skill);
}

void GameData::SetupSkillDependency(Skill& skill) {
  const Skill* target = GetSkillForSkillType(skill.requiredOtherSkill);
  // A skill that names itself or None gets no link. The pointer leads to a member of this same
  // object, so it is valid only as long as this GameData stays where it is.
  skill.requiredOtherSkillRef = target && target != &skill ? target : nullptr;
}

// --- environments --------------------------------------------------------------------------------------

void GameData::SetupEnvironments() {
  EnvironmentType* head = nullptr;
  // With lengths 20, 30, 10 and 40, the second and third being continuations, the cumulated
  // lengths become 60, 30, 10 and 40: each continuation keeps its own length and also adds it to
  // the head. Starting again from length makes a repeated call give the same result.
  for (EnvironmentType& e : environments) {
    e.cumulatedLength = e.length;
    if (head && e.continuation) {
      // Saturates rather than overflows: a length beyond any run changes nothing a player can reach.
      head->cumulatedLength = static_cast<int>(std::min<int64_t>(
          static_cast<int64_t>(head->cumulatedLength) + e.length, std::numeric_limits<int>::max()));
    } else {
      // A continuation in first place has nothing to continue, so it becomes a head itself. The
      // pointer stays good because the vector does not grow during the loop.
      head = &e;
    }
  }
}

std::string GameData::GetTraveledDistanceTextWithoutUnit(int tilesCount) const {
  // Rounds once, after multiplying: 12 tiles of 0.7 metres are 8.4 and read "8".
  return std::to_string(math::RoundToInt(static_cast<float>(tilesCount) * tileSizeInMeters));
}

std::string GameData::GetTraveledDistanceTextWithUnit(int tilesCount) const {
  // The unit is appended as it is, so a space between number and unit has to be part of
  // distanceTraveledUnit.
  return GetTraveledDistanceTextWithoutUnit(tilesCount) + distanceTraveledUnit;
}

// --- customizations ------------------------------------------------------------------------------------

std::vector<Customization>* GameData::GetCustomizations(CustomizationType type) {
  return const_cast<std::vector<Customization>*>(static_cast<const GameData*>(this)->GetCustomizations(type));
}

const std::vector<Customization>* GameData::GetCustomizations(CustomizationType type) const {
  switch (type) {
    case CustomizationType::Skin: return &skinColors;
    case CustomizationType::Hair: return &hairColors;
    case CustomizationType::Pants: return &pantsColors;
    case CustomizationType::Weapon: return &weaponColors;
    case CustomizationType::Jewelry: return &jewelryColors;
  }
  // Reached only by a value outside the enum; the callers that take a type from outside check for
  // this null.
  return nullptr;
}

const Customization* GameData::GetCustomization(CustomizationType type, const std::string& name) const {
  const auto* list = GetCustomizations(type);
  if (!list || list->empty()) return nullptr;
  for (const Customization& c : *list) {
    if (c.name == name) return &c;
  }
  // An unknown name, such as a saved choice that is no longer in the data, falls back to the first
  // entry.
  return &list->front();
}

const Customization* GameData::GetCustomization(CustomizationType type, int index) const {
  const auto* list = GetCustomizations(type);
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  // Unlike the lookup by name, there is no fallback.
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
  return &(*list)[static_cast<size_t>(index)];
}

int GameData::GetCustomizationIndex(CustomizationType type, const std::string& name) const {
  if (const auto* list = GetCustomizations(type)) {
    for (size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i].name == name) return static_cast<int>(i);
    }
  }
  // An unknown name gives 0, the same entry GetCustomization falls back to. It also comes back for
  // an empty list, so 0 does not prove a match.
  return 0;
}

void GameData::GetCustomizationNames(CustomizationType type, std::vector<std::string>& names) const {
  std::vector<std::string> result;
  if (const auto* list = GetCustomizations(type)) {
    result.reserve(list->size());
    for (const Customization& c : *list) result.push_back(c.name);
  }
  // Replaces the caller's list rather than adding to it; a type without a list leaves it empty.
  names = std::move(result);
}

// The customization passed in is read for its type and then overwritten with the match. Without an
// exact match it stays untouched and the result is false; there is no fallback to the first entry.
bool GameData::GetCustomizationClone(const std::string& name, Customization& customization) const {
  const auto* list = GetCustomizations(customization.type);
  if (!list) return false;
  for (const Customization& c : *list) {
    if (c.name == name) {
      customization = c.Clone();
      return true;
    }
  }
  return false;
}

void GameData::AddCustomization(const Customization& customization) {
  auto* list = GetCustomizations(customization.type);
  if (!list) return;
  // Copied before the list changes: the argument may itself be an entry of this list, and growing
  // the vector would leave the reference dangling. The clone also brings the colours to the exact
  // count for the type.
  Customization clone = customization.Clone();
  for (Customization& c : *list) {
    if (c.name == clone.name) {
      // A known name is replaced in place, so names stay unique and the entry keeps its index.
      c = std::move(clone);
      return;
    }
  }
  // The placeholder is overwritten at once, so its type does not matter. Growing the vector can
  // invalidate pointers handed out earlier by GetCustomization.
  AddNewEmptyCustomization(*list);
  list->back() = std::move(clone);
}

// The new entry has no name and zero colours; the caller fills it in through the returned list,
// where it is the last one. Validate would reject an unnamed entry.
std::vector<Customization>* GameData::AddNewEmptyCustomization(CustomizationType type) {
  auto* list = GetCustomizations(type);
  if (list) list->push_back(Customization(type));
  return list;
}

void GameData::AddNewEmptyCustomization(std::vector<Customization>& customizations) {
  // The type is taken from the first entry, as the list itself does not carry one; an empty list
  // gets a Skin entry.
  const CustomizationType type = customizations.empty() ? CustomizationType::Skin : customizations.front().type;
  customizations.push_back(Customization(type));
}

// --- checks --------------------------------------------------------------------------------------------

namespace {

/// Whether the template's root carries the component of that registered name.
bool Carries(const Template* t, const char* component) {
  const TypeInfo* type = ComponentRegistry::Find(component);
  if (!t || !type || t->Tree().roots.empty()) return false;
  for (const ComponentDesc& c : t->Root().components) {
    if (c.type->IsA(*type)) return true;
  }
  return false;
}

/// The curves of a skill kind, with their field names, for the checks: each curve's shape, and what it
/// gives at every level from 1 to the last within its range (S::CURVE_RANGES).
template <typename S>
void CheckCurves(const S& skill, const std::string& pointer, ReadContext& ctx) {
  const TypeInfo& type = TypeOf<S>();
  for (const CurveRange& range : S::CURVE_RANGES) {
    const FieldInfo* field = type.FindField(range.field);
    if (!field) continue;
    // Read back through its JSON form: one list of curves, the field registry's.
    OrderedJson json;
    field->write(&skill, json);
    SkillCurve curve;
    ReadInto(Json::parse(json.dump()), curve, ctx.File(), false);
    const std::string at = pointer + "/" + range.field;
    if (curve.type == SkillCurve::CurveType::Values && curve.values.empty()) {
      ctx.FailAt(at + "/values", "a Values curve needs at least one value");
    }
    if ((curve.type == SkillCurve::CurveType::Linear || curve.type == SkillCurve::CurveType::Exponential) &&
        skill.GetMaxLevel() < 2) {
      ctx.FailAt(at, "a Linear or Exponential curve needs a skill of at least two levels");
    }
    for (int level = 1; level <= skill.GetMaxLevel(); ++level) {
      const float value = curve.Evaluate(level, skill.GetMaxLevel());
      if (!(value >= range.min && value <= range.max)) {
        ctx.FailAt(at, "gives " + FormatNumber(value) + " at level " + std::to_string(level) +
                           ", outside the range of this curve (" + FormatNumber(range.min) + " to " +
                           FormatNumber(range.max) + ")");
      }
    }
  }
}

}  // namespace

void GameData::Validate(ReadContext& ctx) const {
  const auto Fail = [&ctx](const std::string& pointer, const std::string& reason) { ctx.FailAt(pointer, reason); };
  for (SkillType type : SKILLS_IN_CATALOGUE_ORDER) {
    const SkillRow& row = SkillRowOf(type);
    const Skill& skill = *GetSkillForSkillType(type);
    const std::string at = std::string("/") + row.catalogueKey;
    if (skill.skillType != type) {
      Fail(at + "/skillType", std::string("the ") + row.catalogueKey + " skill must have the skill type " +
                                  std::string(NameOfEnum(type)));
    }
    if (skill.levels.empty()) Fail(at + "/levels", "a skill needs at least one level");
    for (size_t l = 0; l < skill.levels.size(); ++l) {
      if (skill.levels[l].cost < 0) Fail(at + "/levels/" + std::to_string(l) + "/cost", "a cost cannot be negative");
    }
    const Skill* required = GetSkillForSkillType(skill.requiredOtherSkill);
    if (required && required != &skill &&
        (skill.requiredOtherSkillLevel < 0 || skill.requiredOtherSkillLevel > required->GetMaxLevel())) {
      Fail(at + "/requiredOtherSkillLevel", "the required skill has only " +
                                                std::to_string(required->GetMaxLevel()) +
                                                " levels, so this skill could never be bought");
    }
  }
  CheckCurves(speed, "/speed", ctx);
  CheckCurves(lives, "/lives", ctx);
  CheckCurves(fury, "/fury", ctx);
  CheckCurves(bonus, "/bonus", ctx);
  CheckCurves(attack1, "/attack1", ctx);
  CheckCurves(attack2, "/attack2", ctx);
  CheckCurves(attack3, "/attack3", ctx);
  CheckCurves(attack4, "/attack4", ctx);
  CheckCurves(jump, "/jump", ctx);
  CheckCurves(jumpAttack, "/jumpAttack", ctx);
  CheckCurves(doubleJumpAttack, "/doubleJumpAttack", ctx);
  CheckCurves(rollAttack, "/rollAttack", ctx);

  if (environments.empty()) Fail("/environments", "a run needs at least one environment");
  for (size_t i = 0; i < environments.size(); ++i) {
    const EnvironmentType& e = environments[i];
    const std::string at = "/environments/" + std::to_string(i);
    if (e.length < 1) Fail(at + "/length", "an environment needs at least one tile");
    int previousEnd = 0;  // the far edge tile of the previous pit
    for (size_t k = 0; k < e.traps.size(); ++k) {
      const Trap& trap = e.traps[k];
      const std::string trapAt = at + "/traps/" + std::to_string(k);
      if (trap.length < 1) Fail(trapAt + "/length", "a pit needs at least one tile");
      if (trap.start - 1 <= previousEnd) {
        Fail(trapAt + "/start", "a pit's near edge (tile " + std::to_string(trap.start - 1) +
                                    ") must come after the tile " + std::to_string(previousEnd) +
                                    (k == 0 ? " (tiles count from 1)" : " (the previous pit's far edge)"));
      }
      if (trap.start + trap.length >= e.length) {
        Fail(trapAt, "the pit's far edge (tile " + std::to_string(trap.start + trap.length) +
                         ") must come before the environment's last tile (" + std::to_string(e.length) + ")");
      }
      previousEnd = trap.start + trap.length;
    }
    // A group's members are spawned as what their list says they are.
    const std::tuple<const std::vector<SpawnGroup>*, const char*, const char*> groupLists[] = {
        {&e.enemiesGroups, "enemiesGroups", "EnemyController"}, {&e.bonusesGroups, "bonusesGroups", "BonusController"}};
    for (const auto& [groups, list, kind] : groupLists) {
      for (size_t g = 0; g < groups->size(); ++g) {
        const std::vector<const Template*>& members = (*groups)[g].prefabs;
        for (size_t p = 0; p < members.size(); ++p) {
          if (!Carries(members[p], kind)) {
            Fail(at + "/" + list + "/" + std::to_string(g) + "/prefabs/" + std::to_string(p),
                 "the template \"" + (members[p] ? members[p]->Name() : std::string()) + "\" has no " + kind +
                     " (every member of " + list + " needs one)");
          }
        }
      }
    }
    for (const auto& [chance, name] : {std::pair{e.tinyObjectChances, "tinyObjectChances"},
                                       std::pair{e.enemyChance, "enemyChance"},
                                       std::pair{e.enemiesGroupChance, "enemiesGroupChance"}}) {
      if (!(chance >= 0.0f && chance <= 1.0f)) Fail(at + "/" + name, "a chance lies in [0, 1]");
    }
  }

  const std::pair<CustomizationType, const char*> lists[] = {
      {CustomizationType::Skin, "skinColors"},     {CustomizationType::Hair, "hairColors"},
      {CustomizationType::Pants, "pantsColors"},   {CustomizationType::Weapon, "weaponColors"},
      {CustomizationType::Jewelry, "jewelryColors"}};
  for (const auto& [type, field] : lists) {
    const auto& list = *GetCustomizations(type);
    const std::string at = std::string("/") + field;
    if (list.empty()) Fail(at, "every part of the hero needs at least one colour choice");
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
      const Customization& c = list[i];
      const std::string itemAt = at + "/" + std::to_string(i);
      if (c.type != type) {
        Fail(itemAt + "/type", std::string("an entry of ") + field + " must have the type " +
                                   std::string(NameOfEnum(type)));
      }
      if (static_cast<int>(c.colors.size()) != Customization::GetColorsCount(type)) {
        Fail(itemAt + "/colors", "expected " + std::to_string(Customization::GetColorsCount(type)) +
                                     " colours, got " + std::to_string(c.colors.size()));
      }
      if (c.name.empty()) Fail(itemAt + "/name", "a colour choice needs a name (it is saved by it)");
      if (!names.insert(c.name).second) Fail(itemAt + "/name", "the name \"" + c.name + "\" is used twice");
    }
  }
}

}  // namespace grondel
