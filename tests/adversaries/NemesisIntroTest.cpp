// The intro in the real scene "Main": the Play button, and the nemesis throws its rock, the rock strikes
// the seated hero, his hit animation starts the run, and the nemesis runs off ahead of the world.

#include <gtest/gtest.h>

#include <memory>

#include "adversaries/NemesisController.h"
#include "adversaries/NemesisRock.h"
#include "game/GameController.h"
#include "game/ProgramServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "support/GameAssets.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

class NemesisIntro : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void SetUp() override {
    RegisterGameAssets();
    Files::SetPersistentDataPath(dir_.Path());
    engine_.System<InputSystem>();
    engine_.System<PhysicsWorld>().LoadSettings();
    ProgramServices::MakeAll();
    engine_.Scenes().LoadNow("Main");
    // A floor along the scene's ground line (y -28), under whatever ground the scene lays there.
    Entity* ground = engine_.CreateEntity("Test Ground");
    ground->SetLayer(Layers::IndexOf("Ground"));
    ground->SetTag("Ground");
    ground->SetPosition(Vec2{0.0f, -38.0f});
    ground->AddComponent<BoxCollider>()->SetSize({400.0f, 20.0f});
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(DT);
  }

  TempDir dir_;
  Engine engine_;
};

TEST_F(NemesisIntro, PlayThrowsTheRockThatStrikesTheSeatedHeroAndStartsTheRun) {
  GameController* game = GameController::instance;
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->nemesis.Get(), nullptr) << "the main menu's nemesis is linked";
  auto* nemesis = game->nemesis->GetComponent<NemesisController>();
  ASSERT_NE(nemesis, nullptr);
  ASSERT_NE(game->playButton.Get(), nullptr);
  game->playButton->Click();
  Frames(1);
  EXPECT_EQ(game->GetState(), GameController::State::Starting);
  EXPECT_EQ(nemesis->GetState(), NemesisController::State::Throwing);

  // The nemesis runs off faster than the world scrolls and the cleaner takes it once it has left the
  // play area, so it is watched through a weak handle.
  const Ref<NemesisController> watched(nemesis);
  const float startX = nemesis->GetEntity().Position().x;
  Ref<NemesisRock> rock;
  bool struck = false, ranOff = false;
  for (int frame = 0; frame < 8 * 60 && game->GetState() != GameController::State::Run; ++frame) {
    Frames(1);
    if (NemesisController* n = watched.Get()) {
      ranOff = ranOff || (n->GetState() == NemesisController::State::Running && n->GetEntity().Position().x > startX + 100.0f);
      if (!rock.Get() && n->GetRock()) rock = Ref<NemesisRock>(n->GetRock()->GetComponent<NemesisRock>());
    }
    if (NemesisRock* r = rock.Get()) struck = struck || r->GetState() != NemesisRock::State::Flying;
  }
  EXPECT_TRUE(struck) << "the rock bounced off the hero";
  ASSERT_EQ(game->GetState(), GameController::State::Run) << "his hit animation started the run";
  EXPECT_TRUE(ranOff || !watched.Get()) << "the nemesis ran off to the right";
  Frames(60);
  EXPECT_FALSE(watched.Get()) << "gone from the play area, it was cleaned up";
}

}  // namespace
}  // namespace grondel::testing
