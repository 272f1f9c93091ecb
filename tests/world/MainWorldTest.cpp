// The world in the real scene "Main": it is laid out behind the menu with the first environment's
// colours, stands still until the run, scrolls and counts during it, and its distance becomes the
// record in the save file at game over.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/GameController.h"
#include "game/ProgramServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "support/GameAssets.h"
#include "support/TempData.h"
#include "world/BackgroundController.h"
#include "world/GroundController.h"

namespace grondel::testing {
namespace {

class MainWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Main's catalogue names the bonuses' and the foes' templates: their controllers and sounds too.
    RegisterGameAssets();
    Files::SetPersistentDataPath(dir.Path());
    engine.System<InputSystem>();
    ProgramServices::MakeAll();
    engine.Scenes().LoadNow("Main");
    engine.Frame(1.0f / 60.0f);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine.Frame(1.0f / 60.0f);
  }
  GroundController& Ground() { return *engine.Find("Ground")->GetComponent<GroundController>(); }

  TempDir dir;
  Engine engine;
};

TEST_F(MainWorldTest, TheWorldWaitsBehindTheMenuThenScrollsAndCountsTheRun) {
  GroundController& ground = Ground();
  const BackgroundController& background = *engine.Find("Background")->GetComponent<BackgroundController>();
  ASSERT_EQ(ground.Tiles().size(), 16u);
  EXPECT_TRUE(background.IsInitialized());
  const EnvironmentType& first = GameData::instance->environments.front();
  EXPECT_EQ(&ground.GetEnvironment(), &first);
  EXPECT_EQ(GameController::instance->GetCurrentEnvironment(), &first);
  EXPECT_EQ(Camera::Main()->backgroundColor, first.backgroundTopColor);
  EXPECT_FALSE(background.Objects().empty());  // landmark, scenery and clouds behind the menu

  const float x = ground.Tiles().front()->Position().x;
  Seconds(1.0f);
  EXPECT_EQ(ground.Tiles().front()->Position().x, x) << "the world stands still in the menu";

  GameController::instance->OnPlayButton();
  GameController::instance->StartRun();  // as the hero does when the intro's rock has struck him
  ASSERT_GT(GameController::instance->GetWorldSpeed(), 0.0f);
  Seconds(3.0f);
  const int tiles = ground.GetLastRunTilesTraveled();
  // 3 s at the world speed, one tile per 18 units (give or take the tile under way).
  EXPECT_NEAR(tiles, GameController::instance->GetWorldSpeed() * 3.0f / 18.0f, 1.5f);

  GameController::instance->OnGameOver(false);
  Seconds(1.0f);
  EXPECT_EQ(ground.GetLastRunTilesTraveled(), tiles) << "nothing is counted after game over";
  std::ifstream in(GameState::GetSaveFilePath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"recordRunTilesTraveled\":" + std::to_string(tiles)), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"tilesTraveled\":" + std::to_string(tiles)), std::string::npos);
}

}  // namespace
}  // namespace grondel::testing
