#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "hero/states/SitState.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameState.h"
#include "support/GameAssets.h"
#include "support/MainRun.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

using AttackState = GrondelController::AttackState;
constexpr float DT = 1.0f / 60.0f;
/// The surface of the scene's ground tiles.
constexpr float GROUND_Y = -28.0f;

/// A player who has bought the jumps, the air attacks, the roll and the ground attacks' effects, and
/// wears crimson pants.
constexpr const char* SAVE_FILE =
    R"({"speedLevel":1,"jumpLevel":2,"jumpAttackLevel":1,"doubleJumpAttackLevel":1,"rollAttackLevel":1,)"
    R"("attack1Level":3,"attack2Level":3,"attack3Level":3,"attack4Level":3,"pantsCustomization":"Crimson"})";

class GrondelInMainTest : public MainRunTest {
 protected:
  void SetUp() override {
    // GRONDEL_HERO_SHOTS=DIR writes a screenshot every sixth frame.
    OpenMain({.save = SAVE_FILE, .seed = 3, .shotsVariable = "GRONDEL_HERO_SHOTS", .shotPrefix = "hero"});
  }

  /// Waits in the menu, presses Play and drops a body into the seated hero's trigger (the nemesis's
  /// rock does it in the game); returns once his hit animation has started the run.
  void StartRunThroughTheHit() {
    GameController& game = *GameController::instance;
    GameState::instance->showJumpTutorial = true;

    Frames(60);
    // Seated on the scene's ground tiles.
    EXPECT_NEAR(Hero().GetEntity().Position().y, GROUND_Y, 0.5f);
    EXPECT_EQ(Hero().GetStateId(), GrondelController::State::Sit);
    EXPECT_EQ(Body().CurrentStateName(), "Sit");
    EXPECT_EQ(game.GetState(), GameController::State::Menu);

    game.OnPlayButton();
    Frames(30);
    ASSERT_EQ(game.GetState(), GameController::State::Starting);
    const Vec3 at = Hero().GetEntity().Position();
    Entity* rock = engine->CreateEntity("Rock");
    rock->SetPosition(Vec2{at.x + 3.0f, at.y + 40.0f});
    rock->AddComponent<Rigidbody>();
    rock->AddComponent<CircleCollider>()->SetRadius(3.0f);
    bool struck = false;
    for (int i = 0; i < 600 && Hero().GetStateId() != GrondelController::State::Running; ++i) {
      Frame();
      if (!struck && Body().CurrentStateName() == "Hit") {
        struck = true;
        engine->Destroy(rock);
      }
    }
    ASSERT_TRUE(struck);
    ASSERT_EQ(Hero().GetStateId(), GrondelController::State::Running);
    EXPECT_EQ(game.GetState(), GameController::State::Run);
    EXPECT_GT(game.GetWorldSpeed(), 0.0f);
  }

  GrondelController& Hero() { return *GrondelController::instance; }
  Animator& Body() { return *Hero().GetEntity().GetComponent<Animator>(); }
};

// The whole road of this part of a run in the real scene: the hero sits in the menu; Play; a body
// falls into his trigger (the nemesis's rock does it in the game), his hit animation ends in StartRun;
// then scripted touches and keys make him jump, double-jump, roll on landing, swing ground attacks, dive
// in a jump attack and a double-jump attack. The game controller counts the presses for the tutorials,
// and the save record written at game over shows them done.
TEST_F(GrondelInMainTest, ARunStartedByTheHitOnTheSeatedHeroIsPlayedWithTouchesAndKeys) {
  ASSERT_TRUE(GameController::instance && GrondelController::instance);
  GameController& game = *GameController::instance;
  // The record the hero's statistics read was loaded before the scene, by the program's GameState.
  EXPECT_TRUE(Hero().GetStats().canDoubleJump);
  EXPECT_TRUE(Hero().GetStats().canDoubleJumpAttack);
  // The presses are not aimed at what the spawner sends: in god mode he runs on through every contact
  // and pit (his defence has tests of its own).
  Hero().godMode = true;
  StartRunThroughTheHit();

  // The scripted presses, from the frame the run began.
  InputSystem& input = *engine->GetSystem<InputSystem>();
  InputScript script = InputScript::Load(std::string(GRONDEL_SOURCE_DIR) + "/tests/hero/run_in_main.input");
  const long start = input.Frame() + 1;
  for (ScriptedInputEvent& e : script.events) e.frame += start;
  input.SetScript(script);
  std::set<AttackState> attacks;
  std::set<std::string> bodyStates, effects, effects2;
  bool doubleJumped = false;
  Animator& fx = *Hero().weaponFxSlot->GetComponent<Animator>();
  Animator& fx2 = *Hero().weaponFx2Slot->GetComponent<Animator>();
  for (int i = 0; i < 660; ++i) {
    Frame();
    attacks.insert(Hero().GetAttackState());
    bodyStates.insert(Body().CurrentStateName());
    effects.insert(fx.CurrentStateName());
    effects2.insert(fx2.CurrentStateName());
    doubleJumped = doubleJumped || Hero().IsDoubleJump();
    ASSERT_EQ(Hero().GetStateId(), GrondelController::State::Running) << "frame " << i;
  }
  EXPECT_TRUE(doubleJumped);
  EXPECT_TRUE(attacks.count(AttackState::Rolling));
  EXPECT_TRUE(attacks.count(AttackState::JumpAttack));
  EXPECT_TRUE(attacks.count(AttackState::DoubleJumpAttack));
  EXPECT_TRUE(Hero().IsGroundAttack() || attacks.count(AttackState::GroundAttack1) || attacks.count(AttackState::GroundAttack2) ||
              attacks.count(AttackState::GroundAttack3) || attacks.count(AttackState::GroundAttack4));
  for (const char* s : {"Run", "Jump", "Fall", "Roll"}) EXPECT_TRUE(bodyStates.count(s)) << s;
  int groundAttackPoses = 0, airAttackPoses = 0;
  for (const std::string& s : bodyStates) {
    groundAttackPoses += s.rfind("Attack", 0) == 0 ? 1 : 0;
    airAttackPoses += s.find("JumpAttack") != std::string::npos ? 1 : 0;
  }
  // Which ground attack is swung is drawn at random among the unlocked ones, and the spawner shares the
  // random source: at least one of them shows here, the variants have their own tests.
  EXPECT_GE(groundAttackPoses, 1);
  EXPECT_GE(airAttackPoses, 2);  // a jump attack and a double-jump attack
  // Level 3 ground attacks show both weapon effects; the air attacks their own.
  int groundEffects = 0, groundEffects2 = 0, airEffects = 0;
  for (const std::string& s : effects) {
    groundEffects += s.rfind("Attack", 0) == 0 ? 1 : 0;
    airEffects += s.find("JumpAttack") != std::string::npos ? 1 : 0;
  }
  for (const std::string& s : effects2) groundEffects2 += s.rfind("Attack", 0) == 0 ? 1 : 0;
  EXPECT_GE(groundEffects, 1);
  EXPECT_GE(groundEffects2, 1);
  EXPECT_GE(airEffects, 2);

  // The presses reached the game's tutorials; the record is written at game over.
  EXPECT_TRUE(GameState::instance->saveData.jumpTutorialCompleted);
  EXPECT_TRUE(GameState::instance->saveData.attackTutorialCompleted);
  game.OnGameOver(false);
  std::ifstream in(GameState::GetSaveFilePath());
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("\"jumpTutorialCompleted\":true"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"attackTutorialCompleted\":true"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"pantsCustomization\":\"Crimson\""), std::string::npos) << saved;
}

// Paused, the running hero's frame step does nothing at all (not even his input bookkeeping); the touch
// that ends the pause is taken by the game controller first and is not also a jump.
TEST_F(GrondelInMainTest, PausedTheHeroStandsStillAndTheTouchThatResumesIsNoJump) {
  StartRunThroughTheHit();
  GameController& game = *GameController::instance;
  Frames(30);
  game.Pause();
  ASSERT_TRUE(game.IsPaused());
  Hero().SkipInputFrame();
  Frames(10);
  EXPECT_TRUE(Hero().IsSkipInputFrame()) << "his frame step ran while paused";
  InputSystem& input = *engine->GetSystem<InputSystem>();
  input.Queue(InputEvent::TouchDown(0, {200.0f, 300.0f}));
  Frame();
  EXPECT_FALSE(game.IsPaused());
  EXPECT_FALSE(Hero().IsEarlyJumpPhase());
  input.Queue(InputEvent::TouchUp(0, {200.0f, 300.0f}));
  Frames(30);
  EXPECT_TRUE(Hero().IsGrounded());
  input.Queue(InputEvent::TouchDown(0, {200.0f, 300.0f}));
  Frame();
  EXPECT_TRUE(Hero().IsEarlyJumpPhase()) << "the next touch jumps";
}

}  // namespace
}  // namespace grondel::testing
