#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

// Designer data built to break the loaders: nesting, chains and clones without end, names beyond the
// file system, numbers beyond their ranges. Each is refused with the file and the JSON pointer.

namespace grondel::testing {
namespace {

/// A ranged field, and a template that it clones as soon as it is made (as scene controllers do).
class Spawner : public Component {
  GRONDEL_COMPONENT(Spawner)
 public:
  int size = 1;
  const Template* spawn = nullptr;
  void OnCreate() override {
    if (spawn) Clone(*spawn);
  }
};

void Spawner::Describe(TypeBuilder<Spawner>& t) {
  t.Field("size", &Spawner::size, 1, 1000).Field("spawn", &Spawner::spawn);
}
GRONDEL_REGISTER_COMPONENT(Spawner);

class DataLimits : public ::testing::Test {
 protected:
  /// Loads the scene and returns the error it raised; fails the test when it loads.
  DataError LoadFails(const std::string& name) {
    try {
      engine.Scenes().LoadNow(name);
    } catch (const DataError& e) {
      return e;
    }
    ADD_FAILURE() << "scene " << name << " loaded";
    return DataError("", "", "");
  }

  TempDataRoot data;
  Engine engine;
};

TEST_F(DataLimits, DeepNestingStopsAtTheParserWithThePointerOfTheCulprit) {
  // 10,000 nested arrays would overflow the stack of the recursive loaders.
  data.Write("scenes/Deep.json", R"({"entities": [{"components": [{"Spawner": {"size": )" + std::string(10000, '[') +
                                     std::string(10000, ']') + "}}]}]}");
  const DataError e = LoadFails("Deep");
  EXPECT_EQ(e.File(), data.Path("scenes/Deep.json"));
  EXPECT_NE(e.Reason().find("nested deeper than 128 levels"), std::string::npos) << e.what();
  EXPECT_EQ(e.Pointer().rfind("/entities/0/components/0/Spawner/size/0/0/", 0), 0u) << e.Pointer();

  // Exactly at the limit is still read (and refused later for what it is, not for its depth).
  const std::string atLimit = std::string(MAX_JSON_DEPTH, '[') + std::string(MAX_JSON_DEPTH, ']');
  EXPECT_NO_THROW(ParseJson(atLimit, "limit.json"));
  EXPECT_THROW(ParseJson("[" + atLimit + "]", "limit.json"), DataError);
}

TEST_F(DataLimits, ALongChainOfTemplatesIsRefused) {
  // T0 holds an instance of T1, which holds one of T2, and so on.
  constexpr int chain = 3000;
  for (int i = 0; i < chain; ++i) {
    data.Write("templates/T" + std::to_string(i) + ".json",
               i + 1 < chain ? R"({"children": [{"template": "T)" + std::to_string(i + 1) + R"("}]})" : "{}");
  }
  data.Write("scenes/Chain.json", R"({"entities": [{"template": "T0"}]})");
  const DataError e = LoadFails("Chain");
  EXPECT_NE(e.Reason().find("more than 32 levels deep"), std::string::npos) << e.what();
  EXPECT_EQ(e.Pointer(), "/children/0/template") << "the instance that went one level too deep";

  // A chain within the limit loads.
  data.Write("scenes/Short.json", R"({"entities": [{"template": "T2970"}]})");
  EXPECT_NO_THROW(engine.Scenes().LoadNow("Short"));
}

TEST_F(DataLimits, ATemplateThatClonesItselfIsStopped) {
  data.Write("templates/Rabbit.json", R"({"components": [{"Spawner": {"spawn": "Rabbit"}}]})");
  data.Write("scenes/Warren.json", R"({"entities": [{"template": "Rabbit"}]})");
  const DataError e = LoadFails("Warren");
  EXPECT_NE(e.Reason().find("a template that clones itself"), std::string::npos) << e.what();
  EXPECT_EQ(e.File(), data.Path("templates/Rabbit.json"));

  // A clone of a clone that ends is fine.
  data.Write("templates/Leaf.json", R"({"name": "Leaf"})");
  data.Write("templates/Branch.json", R"({"components": [{"Spawner": {"spawn": "Leaf"}}]})");
  data.Write("scenes/Tree.json", R"({"entities": [{"components": [{"Spawner": {"spawn": "Branch"}}]}]})");
  engine.Scenes().LoadNow("Tree");
  EXPECT_NE(engine.Find("Leaf"), nullptr);
}

TEST_F(DataLimits, NamesLongerThanTheFileSystemAllowsAreSimplyNotFound) {
  const std::string longName(300, 'A');
  data.Write("scenes/LongTemplate.json", R"({"entities": [{"template": ")" + longName + R"("}]})");
  const DataError e = LoadFails("LongTemplate");
  EXPECT_EQ(e.Pointer(), "/entities/0/template");
  EXPECT_NE(e.Reason().find("no template \"" + longName + "\""), std::string::npos);

  const DataError scene = LoadFails(longName);
  EXPECT_NE(scene.Reason().find("no scene named"), std::string::npos) << scene.what();
  EXPECT_THROW(TemplateLibrary::Get(longName), DataError);
  EXPECT_THROW(TemplateLibrary::Get(""), DataError);
}

TEST_F(DataLimits, RangedFieldsReportTheirRange) {
  struct Case {
    const char* value;
    bool loads;
  };
  for (const Case& c : {Case{"1", true}, Case{"1000", true}, Case{"0", false}, Case{"-12", false},
                        Case{"1001", false}}) {
    SCOPED_TRACE(c.value);
    data.Write("scenes/Ranged.json",
               std::string(R"({"entities": [{"components": [{"Spawner": {"size": )") + c.value + "}}]}]}");
    if (c.loads) {
      EXPECT_NO_THROW(engine.Scenes().LoadNow("Ranged"));
      continue;
    }
    const DataError e = LoadFails("Ranged");
    EXPECT_EQ(e.Pointer(), "/entities/0/components/0/Spawner/size");
    EXPECT_EQ(e.Reason(), std::string("out of range: ") + c.value + " is not between 1 and 1000");
  }
}

TEST(RoundToInt, IsDefinedForEveryInput) {
  struct Case {
    double in;
    int out;
  };
  const Case cases[] = {{2.5, 2},         {3.5, 4},           {-2.5, -2},         {1e38, INT_MAX},  {-1e38, INT_MIN},
                        {INFINITY, INT_MAX}, {-INFINITY, INT_MIN}, {NAN, 0},          {2147483647.4, INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(math::RoundToInt(c.in), c.out) << c.in;
  EXPECT_EQ(math::RoundToInt(1e38f), INT_MAX);
  EXPECT_EQ(math::FloorToInt(-0.5), -1);
  EXPECT_EQ(math::CeilToInt(1e300), INT_MAX);
}

}  // namespace
}  // namespace grondel::testing
