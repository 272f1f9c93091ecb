// The end of a run in the real scene "Main": victory on the final nemesis and the loss when it escapes,
// each with the figures the save file holds and the text the player reads; the end-of-run work done
// once; the restart and the walk to the tent.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <memory>
#include <sstream>
#include <string>

#include "adversaries/NemesisController.h"
#include "audio/AudioController.h"
#include "game/FullScreenText.h"
#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/core/Layers.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "support/GameAssets.h"
#include "support/MainRun.h"
#include "support/TempData.h"
#include "world/GroundController.h"
#include "world/SpawnController.h"

namespace grondel::testing {
namespace {

using State = GrondelController::State;
constexpr float DT = 1.0f / 60.0f;
/// The surface of the scene's ground tiles.
constexpr float GROUND_Y = -28.0f;

class EndOfRunInMainTest : public MainRunTest {
 protected:
  void SetUp() override {
    // A hero without the beginner's spare life: the first deadly contact ends the run.
    // GRONDEL_HERO_SHOTS=DIR writes a screenshot every sixth frame, to look at the end of the run.
    OpenMain({.save = R"({"livesLevel":0})", .seed = 11, .shotsVariable = "GRONDEL_HERO_SHOTS", .shotPrefix = "end"});
    Frames(1);
  }
  void PressKey(Key key) {
    engine->System<InputSystem>().Queue(InputEvent::KeyDown(key));
    Frames(1);
    engine->System<InputSystem>().Queue(InputEvent::KeyUp(key));
  }
  void Tap() {
    engine->System<InputSystem>().Queue(InputEvent::TouchDown(0, {640.0f, 360.0f}));
    Frames(1);
    engine->System<InputSystem>().Queue(InputEvent::TouchUp(0, {640.0f, 360.0f}));
    Frames(1);
  }

  /// Play, the nemesis's rock on the seated hero, his hit animation: the run has begun. Then `seconds`
  /// of running.
  void Run(float seconds) {
    Game().playButton->Click();
    for (int i = 0; i < 900 && Hero().GetStateId() != State::Running; ++i) Frames(1);
    ASSERT_EQ(Hero().GetStateId(), State::Running);
    Frames(static_cast<int>(seconds / DT));
    ASSERT_EQ(Hero().GetStateId(), State::Running);
  }
  /// The run's final nemesis, standing on the ground `dx` units from the hero.
  Ref<Entity> PlaceNemesis(float dx) {
    const float x = Hero().GetEntity().Position().x + dx;
    return Clone(TemplateLibrary::Get("NemesisFinal"), Vec3{x, GROUND_Y + 18.0f, 0.0f});
  }

  /// The first x at least `dx` ahead of the hero with ground under a foe's whole width (it moves with
  /// the ground, so it stays on it): a foe put over a pit falls in.
  float GroundAhead(float dx) {
    const LayerMask ground = LayerMask::Of(Layers::IndexOf("Ground"));
    std::array<RaycastHit, 4> hits;
    // A pit's tiles carry its trigger volume on the same layer: only a solid ground tile holds a foe.
    const auto solid = [&](float x) {
      const int n = PhysicsWorld::Get().Raycast({x, GROUND_Y + 20.0f}, {0.0f, -1.0f}, 30.0f, ground, hits);
      for (int i = 0; i < n; ++i) {
        const Collider& c = *hits[static_cast<size_t>(i)].collider;
        if (!c.IsTrigger() && c.GetEntity().CompareTag("Ground")) return true;
      }
      return false;
    };
    float x = Hero().GetEntity().Position().x + dx;
    while (!(solid(x - 10.0f) && solid(x) && solid(x + 10.0f))) x += 5.0f;
    return x;
  }
  GameController& Game() { return *GameController::instance; }
  GrondelController& Hero() { return *GrondelController::instance; }
  Animator& Body() { return *Hero().GetEntity().GetComponent<Animator>(); }
  SaveData& Record() { return GameState::instance->saveData; }
  std::string SaveFile() const { return SaveText(); }
  bool FileHas(const std::string& field, int value) const {
    return SaveFile().find("\"" + field + "\":" + std::to_string(value) + ",") != std::string::npos;
  }
  std::string ShownText() { return Game().fsTextPanel->GetText()->GetText(); }
  std::string Distance() {
    return GameData::instance->GetTraveledDistanceTextWithUnit(Game().groundController->GetLastRunTilesTraveled());
  }
};

// An attack kills the final nemesis: the run is won. The file holds the kill, the nemesis's coins, the
// distance as record and in the lifetime total; the text names the victory and the distance. He strikes
// the game-over pose, then after the delay his end pose; no final hit follows.
TEST_F(EndOfRunInMainTest, AVictoryOnTheNemesisSavesItsKillAndCoinsAndNamesTheVictory) {
  Run(3.0f);
  const int tiles = Record().tilesTraveled;
  ASSERT_GT(tiles, 0);
  // The blade is out before he meets the nemesis.
  PressKey(Key::V);
  ASSERT_TRUE(Hero().GetAttacks().IsGroundAttack());
  const Ref<Entity> nemesis = PlaceNemesis(16.0f);
  for (int i = 0; i < 30 && Hero().GetStateId() == State::Running; ++i) Frames(1);
  ASSERT_EQ(Hero().GetStateId(), State::GameOver);
  EXPECT_TRUE(Hero().IsFinalEnemyKilled());
  EXPECT_TRUE(Game().IsGameOver());
  EXPECT_EQ(Game().GetWorldSpeed(), 0.0f);
  Frames(2);
  EXPECT_FALSE(nemesis);

  EXPECT_EQ(Record().killedEnemies, 1);
  EXPECT_GE(Record().coins, 100) << "the nemesis pays its coins";
  EXPECT_TRUE(FileHas("killedEnemies", 1)) << SaveFile();
  EXPECT_TRUE(FileHas("coins", Record().coins)) << SaveFile();
  EXPECT_TRUE(FileHas("totalCoins", Record().totalCoins)) << SaveFile();
  const int run = Game().groundController->GetLastRunTilesTraveled();
  EXPECT_GE(run, tiles);
  EXPECT_TRUE(FileHas("recordRunTilesTraveled", run)) << SaveFile();
  EXPECT_TRUE(FileHas("tilesTraveled", Record().tilesTraveled)) << SaveFile();
  EXPECT_EQ(ShownText(), "<size=30>Victory!</size>\n<size=30>" + Distance() + "</size>\ntap to continue");

  EXPECT_EQ(Body().CurrentStateName(), "GameOver");
  Frames(static_cast<int>(Hero().anim.afterGameOverAnimationDelay / DT) + 2);
  EXPECT_EQ(Body().CurrentStateName(), "End");
  Frames(120);
  EXPECT_EQ(Body().CurrentStateName(), "End") << "the victory pose holds";
  EXPECT_EQ(Record().killedEnemies, 1);
}

// The nemesis slips away behind the hero and leaves the play area: the run is lost. The file holds the
// distance and no kill; the text shows the distance without a victory.
TEST_F(EndOfRunInMainTest, TheNemesisEscapingEndsTheRunWithoutVictory) {
  Run(2.0f);
  const Ref<Entity> nemesis = PlaceNemesis(-30.0f);
  for (int i = 0; i < 600 && Hero().GetStateId() == State::Running; ++i) Frames(1);
  ASSERT_EQ(Hero().GetStateId(), State::GameOver);
  EXPECT_FALSE(nemesis) << "the cleaner took it";
  EXPECT_FALSE(Hero().IsFinalEnemyKilled());
  EXPECT_TRUE(Game().IsGameOver());
  EXPECT_EQ(Record().killedEnemies, 0);
  EXPECT_TRUE(FileHas("killedEnemies", 0)) << SaveFile();
  const int run = Game().groundController->GetLastRunTilesTraveled();
  EXPECT_GT(run, 0);
  EXPECT_TRUE(FileHas("recordRunTilesTraveled", run)) << SaveFile();
  EXPECT_EQ(ShownText(), "<size=30>" + Distance() + "</size>\ntap to continue");
  Frames(static_cast<int>(Hero().anim.afterGameOverAnimationDelay / DT) + 2);
  EXPECT_EQ(Body().CurrentStateName(), "AfterGameOver");
  // Its end plays the idle animation: there is nobody to strike.
  Frames(120);
  EXPECT_EQ(Body().CurrentStateName(), "Idle");
}

/// A foe of the game's templates, where it stands ahead of the hero, and the hero's states to the end.
struct RevengeCase {
  const char* foe;
  float dx;
  std::vector<State> path;
};
const RevengeCase REVENGE_CASES[] = {
    {"EnemyShielder", 40.0f, {State::Running, State::WaitingForFinalHit, State::GameOver}},
    {"EnemyThrower", 110.0f, {State::Running, State::GoingForFinalHit, State::GameOver}},
    {"EnemySpearman", 40.0f,
     {State::Running, State::WaitBeforeGoingForFinalHit, State::GoingForFinalHit, State::GameOver}},
};

class EndOfRunRevengeTest : public EndOfRunInMainTest, public ::testing::WithParamInterface<RevengeCase> {};

// The three revenges with the real foes of the meadow and the forest, and no spare life: running into
// a shielder (it survives the collision) he waits and strikes where he stands; a thrower's rock sends
// him walking to the thrower; a spearman's thrust throws him back, and once at rest he goes for it.
// Each ends in GameOver with the foe broken by the last blow, and that kill, made after the game-over
// save, reaches the file.
TEST_P(EndOfRunRevengeTest, EachRevengeEndsWithTheLastBlowOnTheFoeAndItsKillInTheFile) {
  const RevengeCase& c = GetParam();
  Run(1.0f);
  ASSERT_EQ(Hero().GetStats().lives, 0);
  const Ref<Entity> foe = Clone(TemplateLibrary::Get(c.foe), Vec3{GroundAhead(c.dx), GROUND_Y + 30.0f, 0.0f});
  // Stood on the ground the way the spawner stands every foe.
  Game().spawnController->SitObjectOnTheGround(*foe);
  std::vector<State> path{State::Running};
  int gameOverKills = -1;
  for (int i = 0; i < 900 && !(Hero().GetStateId() == State::GameOver && !foe); ++i) {
    Frames(1);
    if (Hero().GetStateId() != path.back()) path.push_back(Hero().GetStateId());
    if (gameOverKills < 0 && Game().IsGameOver()) gameOverKills = Record().killedEnemies;
  }
  EXPECT_EQ(path, c.path);
  EXPECT_FALSE(foe) << "the last blow broke it";
  EXPECT_FALSE(Hero().IsFinalEnemyKilled());
  EXPECT_GT(Record().killedEnemies, gameOverKills);
  EXPECT_TRUE(FileHas("killedEnemies", Record().killedEnemies)) << SaveFile();
  EXPECT_EQ(ShownText(), "<size=30>" + Distance() + "</size>\ntap to continue");
}
INSTANTIATE_TEST_SUITE_P(, EndOfRunRevengeTest, ::testing::ValuesIn(REVENGE_CASES),
                         [](const ::testing::TestParamInfo<RevengeCase>& info) { return std::string(info.param.foe); });

// Two deadly contacts in one step (an enemy body and an obstacle pushed into the hero together, no
// spare life): the first ends the run, the second meets an end state that lets it be. The game-over
// save happens once: the save before it (the player's own, here) is still the backup, where a second
// save would have rotated the first game-over save into it. Later deadly news changes nothing either,
// and the after-game-over animation starts once.
TEST_F(EndOfRunInMainTest, TheEndOfRunWorkHappensOnceForTwoDeadlyContactsInOneStep) {
  Run(1.0f);
  Record().coins = 4321;
  ASSERT_TRUE(GameState::instance->Save());
  const Vec3 at = Hero().GetEntity().Position();
  for (const char* tag : {"Enemy", "Obstacle"}) {
    Entity* e = engine->CreateEntity(tag);
    e->SetTag(tag);
    e->SetLayer(Layers::IndexOf(tag[0] == 'E' ? "Enemy" : "Default"));
    e->SetPosition(Vec2{at.x + 3.0f, at.y + 12.0f});
    e->AddComponent<Rigidbody>()->bodyType = Rigidbody::BodyType::Kinematic;
    e->AddComponent<BoxCollider>()->SetSize({6.0f, 10.0f});
  }
  Frames(1);
  ASSERT_EQ(Hero().GetStateId(), State::GameOver);
  ASSERT_TRUE(Game().IsGameOver());
  std::ifstream backup(GameState::GetSaveFileBackupPath(), std::ios::binary);
  std::ostringstream backupText;
  backupText << backup.rdbuf();
  EXPECT_NE(backupText.str().find("\"coins\":4321,"), std::string::npos) << backupText.str();

  Record().coins = 777;
  Hero().NemesisFled();
  Hero().GameOver();
  Hero().CommonGameOver(true);
  EXPECT_FALSE(FileHas("coins", 777)) << "saved again";
  int afterGameOverStarts = 0;
  std::string last = Body().CurrentStateName();
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    if (Body().CurrentStateName() == "AfterGameOver" && last != "AfterGameOver") ++afterGameOverStarts;
    last = Body().CurrentStateName();
  }
  EXPECT_EQ(afterGameOverStarts, 1);
}

// Whatever way the run ends, its end stops the fury's aura and the charge sparks: here a raging hero
// (key B) ends straight in an end state, the way no fury ever undoes.
TEST_F(EndOfRunInMainTest, TheEndOfTheRunStopsTheFurysParticles) {
  Run(1.0f);
  PressKey(Key::B);
  Frames(2);
  ParticleSystem* aura = Hero().furyParticles.Get();
  ParticleSystem* sparks = Hero().furyChargeParticles.Get();
  ASSERT_TRUE(aura && sparks);
  ASSERT_TRUE(aura->emission.enabled);
  ASSERT_TRUE(sparks->emission.enabled);
  const Ref<Entity> enemy = PlaceNemesis(80.0f);
  Hero().WaitForFinalHit(enemy.Get());
  EXPECT_FALSE(aura->emission.enabled);
  EXPECT_FALSE(sparks->emission.enabled);
  EXPECT_FALSE(sparks->velocityOverLifetime.enabled);
}

// After game over and its input cool-down a tap restarts: the hero stands up with his sword (the end
// pose and the sword-up sound on his voice) while the screen fades, and the scene opens again with a
// new seated hero and the record of the run.
TEST_F(EndOfRunInMainTest, ARestartRaisesTheSwordWhileTheSceneFadesAndReloads) {
  Run(2.0f);
  Hero().NemesisFled();
  ASSERT_TRUE(Game().IsGameOver());
  const int record = Record().recordRunTilesTraveled;
  ASSERT_GT(record, 0);
  Frames(static_cast<int>(Game().gameOverInputCooldown / DT) + 2);
  Tap();
  ASSERT_EQ(Game().GetState(), GameController::State::Restarting);
  EXPECT_EQ(Body().CurrentStateName(), "End");
  AudioSource* voice = AudioController::instance->grondelVoiceChannel.Get();
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->clip, Hero().swordUpSfx);
  EXPECT_GT(AudioController::instance->GetVoiceReservation(), 0.0f) << "high priority";
  const GrondelController* before = &Hero();
  for (int i = 0; i < 180 && GrondelController::instance == before; ++i) Frames(1);
  ASSERT_NE(GrondelController::instance, before) << "the scene was loaded again";
  Frames(2);
  EXPECT_EQ(Game().GetState(), GameController::State::Menu);
  EXPECT_EQ(Hero().GetStateId(), State::Sit);
  EXPECT_EQ(Record().recordRunTilesTraveled, record);
}

// The skills button: the hero walks off to the right at the tent walking speed with his footsteps
// while the screen fades, the footsteps stop as the scene is left, and the skills menu opens.
TEST_F(EndOfRunInMainTest, TheSkillsButtonWalksTheHeroToHisTent) {
  Frames(30);
  const float x0 = Hero().GetEntity().Position().x;
  Game().skillsButton->Click();
  EXPECT_EQ(Hero().GetStateId(), State::GoingToTent);
  EXPECT_EQ(Body().CurrentStateName(), "Walk");
  AudioSource* loop = AudioController::instance->grondelLoop1Channel.Get();
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->clip, Hero().footstepsSfx);
  EXPECT_TRUE(loop->IsPlaying());
  Frames(9);
  EXPECT_NEAR(Hero().GetRigidbody()->Velocity().x, Hero().anim.tentWalkVelocity, 1e-3f);
  EXPECT_GT(Hero().GetEntity().Position().x, x0 + 3.0f);
  // The fade's end leaves the scene at once: its end handler tells the hero, then loads the menu.
  for (int i = 0; i < 120 && SceneManager::ActiveSceneName() == "Main"; ++i) Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Skills Menu");
}

// Told that the scene is being left, the walking hero stops his footsteps.
TEST_F(EndOfRunInMainTest, LeavingTheSceneStopsTheWalkingHerosFootsteps) {
  Game().infoButton->Click();
  Frames(3);
  AudioSource* loop = AudioController::instance->grondelLoop1Channel.Get();
  ASSERT_TRUE(loop && loop->IsPlaying());
  Hero().LeavingMainScene();
  EXPECT_FALSE(loop->IsPlaying());
}

}  // namespace
}  // namespace grondel::testing
