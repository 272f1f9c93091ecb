/*
 * Checks how JSON collision lists become a table of which layers meet, and how a malformed list is
 * refused. The layer names and the matrix are static state, so the fixture sets the names and
 * resets the matrix before each test, and resets it again afterwards. One test loads a good list
 * and queries pairs and a mask; the other feeds in bad lists and checks that the earlier table
 * survives.
 */
#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/data/DataError.h"
#include "platform/physics/CollisionMatrix.h"

namespace grondel::testing {
namespace {

class CollisionMatrixTest : public ::testing::Test {
 protected:
  CollisionMatrixTest() {
    Layers::SetNames(
        {"Default", "TransparentFX", "IgnoreRaycast", "Water", "UI", "Player", "Enemy", "Ground", "Debris"});
    CollisionMatrix::Reset();
  }
  ~CollisionMatrixTest() override { CollisionMatrix::Reset(); }
  static int L(const char* name) { return Layers::IndexOf(name); }
};

TEST_F(CollisionMatrixTest, ListedLayersCollideOnlyWithWhatTheyNameBothWays) {
  CollisionMatrix::Load(Json::parse(R"({"Debris": ["Default", "Ground"], "Ground": ["Default", "Player", "Debris"]})"),
                        "layers.json");
  EXPECT_TRUE(CollisionMatrix::Collides(L("Debris"), L("Ground")));
  EXPECT_TRUE(CollisionMatrix::Collides(L("Ground"), L("Debris")));
  EXPECT_FALSE(CollisionMatrix::Collides(L("Debris"), L("Player"))) << "Debris does not name Player";
  EXPECT_FALSE(CollisionMatrix::Collides(L("Player"), L("Debris"))) << "symmetric";
  // Neither list names its own layer, so two Debris colliders do not meet, nor do two Ground ones.
  EXPECT_FALSE(CollisionMatrix::Collides(L("Debris"), L("Debris")));
  EXPECT_FALSE(CollisionMatrix::Collides(L("Ground"), L("Ground")));
  EXPECT_FALSE(CollisionMatrix::Collides(L("Ground"), L("Enemy"))) << "Ground's list leaves Enemy out";
  EXPECT_TRUE(CollisionMatrix::Collides(L("Player"), L("Enemy"))) << "unlisted layers meet everything";
  EXPECT_EQ(CollisionMatrix::MaskOf(L("Debris")).bits, (1u << L("Default")) | (1u << L("Ground")));
  // An index outside 0 to 31 is answered with false; -1 and 32 lie just past the two ends.
  EXPECT_FALSE(CollisionMatrix::Collides(-1, 0));
  EXPECT_FALSE(CollisionMatrix::Collides(0, 32));
}

TEST_F(CollisionMatrixTest, BrokenListsAreReportedWithTheirPlaceAndChangeNothing) {
  struct Case {
    const char* json;
    // Starts at /collisions although the parsed text is only that section; a list element adds its
    // index, so the 3 in second place gives /collisions/Debris/1.
    const char* pointer;
    const char* reason;
  };
  const Case cases[] = {
      {R"(["Debris"])", "/collisions", "expected an object"},
      {R"({"Rubble": ["Ground"]})", "/collisions/Rubble", "unknown layer \"Rubble\""},
      {R"({"Debris": "Ground"})", "/collisions/Debris", "expected an array"},
      {R"({"Debris": ["Ground", 3]})", "/collisions/Debris/1", "expected a layer name"},
      {R"({"Debris": ["Gravel"]})", "/collisions/Debris/0", "unknown layer \"Gravel\""},
      {R"({"Debris": ["Ground"], "Ground": ["Default"]})", "/collisions/Ground", "does not name \"Debris\""},
  };
  // An entry that differs from the reset state, so a Load that cleared the table before failing
  // would be noticed.
  CollisionMatrix::Set(L("Player"), L("Enemy"), false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      CollisionMatrix::Load(Json::parse(c.json), "data/layers.json");
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), "data/layers.json");
      EXPECT_EQ(e.Pointer(), c.pointer);
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
    }
    EXPECT_FALSE(CollisionMatrix::Collides(L("Player"), L("Enemy"))) << "the table in force stays";
    // Several bad lists give Debris a list without Player; applying even part of one would turn
    // this false.
    EXPECT_TRUE(CollisionMatrix::Collides(L("Debris"), L("Player")));
  }
}

}  // namespace
}  // namespace grondel::testing
