#include <gtest/gtest.h>

#include "platform/Probe.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

// The values have a gap on purpose of the check: Angry is second in the name list but has the
// value 3, so a loader that stored the list index would give 1 and fail.
enum class Mood { Calm = 0, Angry = 3 };
// The unnamed pointer is never read; its type alone selects the overload for this enum. The order
// of the array is also the order in which the error for an unknown name lists the choices, "Calm
// Angry".
constexpr auto EnumNames(Mood*) {
  return std::array{EnumName<Mood>{"Calm", Mood::Calm}, EnumName<Mood>{"Angry", Mood::Angry}};
}

// Serves both as the element type of a list field and as a standalone record for the JSON round
// trip, so a change to its fields touches both kinds of test.
struct Level {
  GRONDEL_RECORD(Level)
  std::string name;
  int cost = 0;
};

/// A component with one field of every kind the loader knows.
class Everything : public Component {
  GRONDEL_COMPONENT(Everything)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string text;
  Vec2 size;
  Vec3 offset;
  Color tint;
  Mood mood = Mood::Calm;
  LayerMask mask;
  std::vector<Level> levels;
  Ref<Entity> target;
  Ref<Probe> probe;
  const Template* source = nullptr;
  /// null means none here.
  const Template* optionalTemplate = nullptr;
  /// Must be a template, or an entity, that carries a Probe.
  const Template* probeTemplate = nullptr;
  Ref<Entity> probeHolder;
};

/// One per scene, and only beside a Probe.
class Solo : public Component {
  GRONDEL_COMPONENT(Solo)
};
void Solo::Describe(TypeBuilder<Solo>& t) { t.OnePerScene().NeedsInScene({"Probe"}); }
GRONDEL_REGISTER_COMPONENT(Solo);

// The order of these calls is the order of the keys in the written JSON, which the record test
// compares as exact text.
void Level::Describe(TypeBuilder<Level>& t) { t.Field("name", &Level::name).Field("cost", &Level::cost); }

void Everything::Describe(TypeBuilder<Everything>& t) {
  t.Field("flag", &Everything::flag)
      .Field("count", &Everything::count)
      .Field("speed", &Everything::speed)
      .Field("text", &Everything::text)
      .Field("size", &Everything::size)
      .Field("offset", &Everything::offset)
      .Field("tint", &Everything::tint)
      .Field("mood", &Everything::mood)
      .Field("mask", &Everything::mask)
      .Field("levels", &Everything::levels)
      .Field("target", &Everything::target)
      .Field("probe", &Everything::probe)
      .Field("source", &Everything::source)
      .Field("optionalTemplate", &Everything::optionalTemplate, OPTIONAL_REF)
      .Field("probeTemplate", &Everything::probeTemplate, Carrying("Probe"))
      .Field("probeHolder", &Everything::probeHolder, Carrying("Probe"));
}
GRONDEL_REGISTER_COMPONENT(Everything);

class DataLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Write("templates/Small.json", R"({"name": "Small"})");
    data.Write("templates/Probed.json", R"({"name": "Probed", "components": [{"Probe": {}}]})");
    data.Write("templates/Lone.json", R"({"name": "Lone", "components": [{"Solo": {}}]})");
  }
  TempDataRoot data;
  Engine engine;
};

TEST_F(DataLoader, AppliesEveryKindOfField) {
  data.Write("scenes/Good.json", R"({"entities": [
    {"name": "Holder", "components": [{"Everything": {
      "flag": true, "count": -4, "speed": 2.5, "text": "hi", "size": [3, 4], "offset": {"x": 1, "z": 7},
      "tint": "#FF800080", "mood": "Angry", "mask": ["Default"],
      "levels": [{"name": "one", "cost": 10}, {"cost": 20}],
      "target": "p", "probe": "p/Inner", "source": "Small", "optionalTemplate": null, "probeTemplate": "Probed",
      "probeHolder": "p/Inner"}}]},
    {"name": "P", "id": "p", "children": [{"name": "Inner", "components": [{"Probe": {}}]}]}
  ]})");
  engine.Scenes().LoadNow("Good");
  const auto* e = engine.Find("Holder")->GetComponent<Everything>();
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -4);
  EXPECT_FLOAT_EQ(e->speed, 2.5f);
  EXPECT_EQ(e->text, "hi");
  EXPECT_EQ(e->size, Vec2(3, 4));
  EXPECT_EQ(e->offset, Vec3(1, 0, 7));
  EXPECT_NEAR(e->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(e->mood, Mood::Angry);
  EXPECT_TRUE(e->mask.Contains(0));
  ASSERT_EQ(e->levels.size(), 2u);
  EXPECT_EQ(e->levels[1].cost, 20);
  EXPECT_EQ(e->target->Name(), "P");
  EXPECT_EQ(&e->probe->GetEntity(), engine.Find("P/Inner"));
  ASSERT_NE(e->source, nullptr);
  EXPECT_EQ(e->source->Name(), "Small");
  EXPECT_EQ(e->optionalTemplate, nullptr);
  EXPECT_EQ(e->probeTemplate->Name(), "Probed");
  EXPECT_EQ(e->probeHolder.Get(), engine.Find("P/Inner"));
}

struct BadFile {
  // Also becomes the test's name, with other characters turned into underscores, so two rows must
  // still differ after that replacement.
  const char* what;
  const char* scene;
  const char* expected;  // part of the message, after the file name
};

class BadFiles : public DataLoader, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, StopWithFileAndPointerAndMakeNothing) {
  const BadFile& c = GetParam();
  data.Write("scenes/Bad.json", c.scene);
  // Taken before the load, since the test demands an unchanged count and not an empty engine.
  const size_t before = engine.EntityCount();
  try {
    engine.Scenes().LoadNow("Bad");
    // FAIL returns from the test at once, so the entity count below is only checked when the load
    // threw.
    FAIL() << "loaded a broken file: " << c.what;
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), data.Path("scenes/Bad.json")) << c.what;
    // A substring match, which lets a row give just the tail of a pointer, such as
    // "/Everything/count", when the start adds nothing.
    EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << "\n got: " << e.what();
  }
  // Some rows fail late: in "entity without the component" the first entity is valid and only the
  // second one's reference is wrong, and still neither may remain.
  EXPECT_EQ(engine.EntityCount(), before) << "nothing half-made";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadFile{"syntax", R"({"entities": [)", "not valid JSON"},
        BadFile{"wrong type", R"({"entities": [{"components": [{"Everything": {"speed": "fast"}}]}]})",
                "at /entities/0/components/0/Everything/speed: expected a number, got a string"},
        BadFile{"float for an int", R"({"entities": [{"components": [{"Everything": {"count": 1.5}}]}]})",
                "/Everything/count: expected an integer"},
        BadFile{"unknown component", R"({"entities": [{"components": [{"Nothing": {}}]}]})",
                "at /entities/0/components/0/Nothing: unknown component \"Nothing\""},
        BadFile{"unknown field", R"({"entities": [{"components": [{"Everything": {"sped": 1}}]}]})",
                "Everything has no field \"sped\""},
        BadFile{"unknown entity key", R"({"entities": [{"nmae": "x"}]})", "unknown entity key \"nmae\""},
        BadFile{"dangling entity", R"({"entities": [{"components": [{"Everything": {"target": "ghost"}}]}]})",
                "/Everything/target: no entity \"ghost\""},
        BadFile{"entity without the component",
                R"({"entities": [{"id": "x"}, {"components": [{"Everything": {"probe": "x"}}]}]})",
                "entity \"x\" has no Probe"},
        BadFile{"missing template", R"({"entities": [{"components": [{"Everything": {"source": "Nope"}}]}]})",
                "no template \"Nope\""},
        BadFile{"missing template instance", R"({"entities": [{"template": "Nope"}]})", "at /entities/0/template"},
        BadFile{"unknown enum name", R"({"entities": [{"components": [{"Everything": {"mood": "Sad"}}]}]})",
                "unknown value \"Sad\" (one of Calm Angry)"},
        BadFile{"unknown layer", R"({"entities": [{"layer": "Nowhere"}]})", "unknown layer \"Nowhere\""},
        BadFile{"nested record field", R"({"entities": [{"components": [{"Everything": {"levels": [{"cost": "x"}]}}]}]})",
                "/Everything/levels/0/cost: expected an integer"},
        BadFile{"duplicate id", R"({"entities": [{"id": "a"}, {"id": "a"}]})", "the id \"a\" is used twice"},
        // Numbers no designer would write: refused where they stand, never wrapped or made infinite.
        BadFile{"number beyond every type", R"({"entities": [{"components": [{"Everything": {"count": 1e400}}]}]})",
                "at /entities/0/components/0/Everything/count: not usable JSON"},
        BadFile{"float beyond single precision", R"({"entities": [{"components": [{"Everything": {"speed": 1e300}}]}]})",
                "/Everything/speed: number out of range"},
        BadFile{"float beyond any design", R"({"entities": [{"components": [{"Everything": {"speed": -1e38}}]}]})",
                "/Everything/speed: number out of range"},
        BadFile{"vector component beyond any design",
                R"({"entities": [{"components": [{"Everything": {"size": [1, 2e9]}}]}]})", "/Everything/size/1: number out of range"},
        BadFile{"layer index that wraps", R"({"entities": [{"layer": 4294967301}]})", "at /entities/0/layer: layer out of range"},
        BadFile{"negative layer index", R"({"entities": [{"layer": -1}]})", "at /entities/0/layer: layer out of range"},
        BadFile{"mask wider than 32 bits", R"({"entities": [{"components": [{"Everything": {"mask": 4294967296}}]}]})",
                "/Everything/mask: a layer mask as a number has 32 bits"},
        BadFile{"integer beyond the field", R"({"entities": [{"components": [{"Everything": {"count": 4294967301}}]}]})",
                "/Everything/count: integer out of range"},
        // References: null only where the field says none is fine, and of the kind the field needs.
        BadFile{"null for a required template", R"({"entities": [{"components": [{"Everything": {"source": null}}]}]})",
                "/Everything/source: expected a template name; this reference is required, null is refused"},
        BadFile{"null for a required entity", R"({"entities": [{"components": [{"Everything": {"target": null}}]}]})",
                "/Everything/target: expected an entity id; this reference is required"},
        BadFile{"template of the wrong kind", R"({"entities": [{"components": [{"Everything": {"probeTemplate": "Small"}}]}]})",
                "/Everything/probeTemplate: the template \"Small\" has no Probe"},
        BadFile{"entity of the wrong kind",
                R"({"entities": [{"id": "x"}, {"components": [{"Everything": {"probeHolder": "x"}}]}]})",
                "/Everything/probeHolder: entity \"x\" has no Probe"},
        // Singletons of a scene: one at most, with what they need beside them.
        BadFile{"a singleton twice",
                R"({"entities": [{"components": [{"Probe": {}}]}, {"components": [{"Solo": {}}]}, {"children": [{"components": [{"Solo": {}}]}]}]})",
                "at /entities/2: a second Solo (the first is under /entities/1): a scene holds one at most"},
        BadFile{"a singleton twice through a template",
                R"({"entities": [{"components": [{"Solo": {}}, {"Probe": {}}]}, {"template": "Lone"}]})",
                "at /entities/1: a second Solo"},
        BadFile{"a singleton without what it needs", R"({"entities": [{"name": "A"}, {"components": [{"Solo": {}}]}]})",
                "at /entities/1: Solo needs a Probe in its scene, and there is none"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(DataLoader, BrokenTemplateNamesItsOwnFile) {
  data.Write("templates/Broken.json", R"({"components": [{"Probe": {"label": 3}}]})");
  data.Write("scenes/UsesBroken.json", R"({"entities": [{"template": "Broken"}]})");
  try {
    engine.Scenes().LoadNow("UsesBroken");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), data.Path("templates/Broken.json"));
    // The pointer counts from the root of the template file, so it has no "/entities/0" prefix
    // from the scene that used it.
    EXPECT_EQ(e.Pointer(), "/components/0/Probe/label");
  }
}

// The template sets count 2 and speed 1, the scene only count 9. Finding 9 together with 1 shows
// that the scene's entry was merged into the template's component; a second, fresh component would
// have speed 0.
TEST_F(DataLoader, TemplateInstanceOverridesFieldsAndKeepsTheRest) {
  data.Write("templates/Named.json", R"({"name": "Named", "tag": "Bonus",
    "components": [{"Probe": {"label": "from template"}}, {"Everything": {"count": 2, "speed": 1}}]})");
  data.Write("scenes/Over.json", R"({"entities": [
    {"template": "Named", "name": "Renamed", "position": [3, 4],
     "components": [{"Everything": {"count": 9}}]}]})");
  engine.Scenes().LoadNow("Over");
  Entity* e = engine.Find("Renamed");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Tag(), "Bonus");
  EXPECT_EQ(e->GetComponent<Probe>()->label, "from template");
  EXPECT_EQ(e->GetComponent<Everything>()->count, 9);
  EXPECT_FLOAT_EQ(e->GetComponent<Everything>()->speed, 1);
  EXPECT_FLOAT_EQ(e->Position().x, 3);
}

TEST_F(DataLoader, TemplateThatContainsItselfIsAnError) {
  data.Write("templates/Loop.json", R"({"children": [{"template": "Loop"}]})");
  // Asking for the template is enough to raise the error; no instance has to be made.
  EXPECT_THROW(TemplateLibrary::Get("Loop"), DataError);
}

TEST(RecordJson, WritesEveryFieldInOrderAndOverwritesOnlyWhatItReads) {
  Level level;
  level.name = "first";
  level.cost = 5;
  EXPECT_EQ(ToJson(level).dump(), R"({"name":"first","cost":5})");

  Level target;
  target.name = "kept";
  // The last argument decides about unknown keys: true skips them, as here, and false makes them
  // an error, as in the final check.
  ReadInto(Json::parse(R"({"cost": 7, "unknown": true})"), target, "save", true);
  EXPECT_EQ(target.name, "kept");
  EXPECT_EQ(target.cost, 7);
  // Tolerating unknown keys does not loosen the types: the string "7" is not converted to an
  // integer.
  EXPECT_THROW(ReadInto(Json::parse(R"({"cost": "7"})"), target, "save", true), DataError);
  EXPECT_THROW(ReadInto(Json::parse(R"({"unknown": 1})"), target, "data", false), DataError);
}

}  // namespace
}  // namespace grondel::testing
