#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/WorldFixture.h"

namespace grondel::testing {
namespace {

/// Writes down the pit tiles a probe enters and leaves.
class PitProbe : public Component {
  GRONDEL_COMPONENT(PitProbe)
 public:
  std::vector<Entity*> entered;
  std::vector<Entity*> exited;
  void OnTriggerEnter(Collider& other) override {
    if (other.GetEntity().CompareTag("Trap")) entered.push_back(&other.GetEntity());
  }
  void OnTriggerExit(Collider& other) override {
    if (other.GetEntity().CompareTag("Trap")) exited.push_back(&other.GetEntity());
  }
};
void PitProbe::Describe(TypeBuilder<PitProbe>&) {}

TEST_F(WorldTest, GroundController_PitTriggersSendExitWhenTheirTileIsRecycled) {
  // The pit tile under the probe is recycled while it still overlaps it: once into another pit tile far
  // to the right, once into its pool because a plain tile is needed next.
  const struct {
    const char* name;
    Trap trap;
  } cases[] = {{"moved to the right end", {2, 900}}, {"put into its pool", {2, 13}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EnvironmentType> catalogue{Environment(1000, {c.trap})};
    GroundController* ground = MakeGround();
    ground->Init(catalogue);
    Entity* probe = engine.CreateEntity("Probe");
    probe->SetPosition(Vec3(-100.0f, -32.0f, 0.0f));
    probe->AddComponent<Rigidbody>()->bodyType = Rigidbody::BodyType::Kinematic;
    probe->AddComponent<BoxCollider>()->isTrigger = true;
    PitProbe* recorder = probe->AddComponent<PitProbe>();
    Entity* pit = ground->Tiles()[1].Get();
    ASSERT_EQ(pit->Tag(), "Trap");

    WorldSpeed::Set(100.0f);
    bool recycled = false;
    for (int frame = 0; frame < 60 && !recycled; ++frame) {
      engine.Frame(Time::FIXED_DELTA_TIME);
      recycled = !pit->IsActiveSelf() || pit->Position().x > 0.0f;
    }
    ASSERT_TRUE(recycled);
    // The recycled tile's exit comes in the frame that moved it or, at the latest, at the next step.
    if (std::find(recorder->exited.begin(), recorder->exited.end(), pit) == recorder->exited.end()) {
      engine.Frame(Time::FIXED_DELTA_TIME);
    }
    WorldSpeed::Reset();
    EXPECT_NE(std::find(recorder->entered.begin(), recorder->entered.end(), pit), recorder->entered.end());
    EXPECT_NE(std::find(recorder->exited.begin(), recorder->exited.end(), pit), recorder->exited.end());
    engine.Destroy(probe);
    engine.Destroy(&ground->GetEntity());
    engine.Frame(0.0f);
  }
}

}  // namespace
}  // namespace grondel::testing
