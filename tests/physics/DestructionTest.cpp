// A collider on a child moved out of a doomed hierarchy leaves the world with it.

#include <array>

#include "physics/PhysicsFixture.h"

namespace grondel::testing {
namespace {

class PhysicsDestructionTest : public PhysicsTest {};

TEST_F(PhysicsDestructionTest, AMovedOutChildTakesItsColliderOutOfTheWorld) {
  for (bool underLiveParent : {false, true}) {
    SCOPED_TRACE(underLiveParent ? "moved under a live parent" : "moved to the roots");
    Entity* doomed = Make("Doomed", {0, 0});
    AddBox(doomed, {2, 2});
    Entity* moved = Make("Moved", {10, 0}, doomed);
    AddBody(moved, Rigidbody::BodyType::Kinematic);
    AddBox(moved, {2, 2});
    Entity* keeper = underLiveParent ? Make("Keeper", {20, 0}) : nullptr;
    Step();
    ASSERT_EQ(world.ColliderCount(), 2);

    engine.Destroy(doomed);
    moved->SetParent(keeper);
    Step();
    EXPECT_EQ(world.ColliderCount(), 0);
    EXPECT_EQ(world.BodyCount(), 0);
    std::array<RaycastHit, 4> hits;
    EXPECT_EQ(world.Raycast({-20, 0}, {1, 0}, 100, LayerMask::All(), hits), 0);
    Step(3);  // the world steps on without the freed collider
    if (keeper) {
      EXPECT_TRUE(keeper->Children().empty());
      engine.Destroy(keeper);
      Step();
    }
    EXPECT_EQ(engine.EntityCount(), 0u);
  }
}

}  // namespace
}  // namespace grondel::testing
