#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "hero/states/RunningState.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "progress/GameState.h"
#include "support/GameAssets.h"
#include "support/MainRun.h"
#include "support/TempData.h"
#include "world/CameraController.h"

namespace grondel::testing {
namespace {

using FuryState = GrondelFury::FuryState;
constexpr float DT = 1.0f / 60.0f;

/// What a screenshot shows, in shares of its pixels.
struct Look {
  /// Red clearly above both green and blue.
  float redDominant = 0.0f;
  /// Bright and warm: the aura's embers (white, yellow, orange) on the red world.
  float embers = 0.0f;
};

/// "Main" headless on a save of the test's own, with a picture of the game's size drawn of the frames whose
/// pixels are read, and the input file of this folder replayed from the scene's first frame. Set
/// GRONDEL_FURY_SHOTS to a directory to keep a screenshot every tenth frame.
class FuryInMainTest : public MainRunTest {
 protected:
  void Start(const std::string& save) {
    // GRONDEL_FURY_SHOTS=DIR writes a screenshot every tenth frame; the frames whose pixels are read are
    // drawn in any case.
    OpenMain({.save = save, .seed = 11, .draw = true, .shotsVariable = "GRONDEL_FURY_SHOTS", .shotPrefix = "fury",
              .shotEvery = 10});
    ASSERT_TRUE(device);
    InputScript script = InputScript::Load(std::string(GRONDEL_SOURCE_DIR) + "/tests/hero/fury_in_main.input");
    // An event of frame N comes in the Nth frame after the load.
    const long start = engine->GetSystem<InputSystem>()->Frame();
    for (ScriptedInputEvent& e : script.events) e.frame += start;
    engine->GetSystem<InputSystem>()->SetScript(script);
    // Pits cannot end this run: it is about the fury, wherever the pits fall.
    ASSERT_TRUE(GrondelController::instance);
    Hero().godMode = true;
  }
  Look Shot() {
    std::vector<Color32> pixels;
    EXPECT_TRUE(device->ReadPixels(pixels));
    Look look;
    for (const Color32& p : pixels) {
      look.redDominant += p.r > 2 * p.g + 20 && p.r > 2 * p.b + 20 ? 1.0f : 0.0f;
      look.embers += p.r > 200 && p.g > 100 && p.b < p.g ? 1.0f : 0.0f;
    }
    const float n = static_cast<float>(std::max<size_t>(pixels.size(), 1));
    look.redDominant /= n;
    look.embers /= n;
    return look;
  }

  GrondelController& Hero() { return *GrondelController::instance; }
  GameController& Game() { return *GameController::instance; }
  RunningState& Running() { return Hero().GetRunningState(); }
  GrondelFury& Fury() { return Hero().GetFury(); }
  FuryState State() { return Fury().GetFuryState(); }
};

// A new player's run, tapped off in the main menu, with a fury started by key B although the skill is not
// bought: the world turns red, the aura burns, the world speeds up by the first level's multiplier, the
// fury music and shake come; the slow-down halves the world's speed and slows time to a fifth, the burst
// blows the ring out; then the colours, the speed, the time and the music return and the run goes on.
// The save written at game over holds the run.
TEST_F(FuryInMainTest, AFuryStartedByKeyBWithoutTheSkillTurnsTheWorldRedAndTheRunGoesOn) {
  Start(R"({"speedLevel":1})");
  ASSERT_FALSE(Hero().GetStats().hasFury);
  Frames(418);
  DrawnFrame();
  ASSERT_EQ(Hero().GetStateId(), GrondelController::State::Running) << "the run has begun before key B";
  ASSERT_EQ(Game().GetState(), GameController::State::Run);
  const float runSpeed = Game().GetWorldSpeed();
  ASSERT_GT(runSpeed, 0.0f);
  const Look before = Shot();
  EXPECT_LT(before.redDominant, 0.1f) << "a meadow under a blue sky";
  Slider* meter = Hero().furyProgress.Get();
  ASSERT_TRUE(meter) << "the run's interface carries the fury meter";
  EXPECT_FALSE(meter->GetEntity().IsActiveSelf()) << "hidden without the skill";

  Frame();  // key B
  ASSERT_EQ(State(), FuryState::Discharging);
  const GrondelFury::FuryFigures& f = Fury().GetFuryFigures();
  EXPECT_FLOAT_EQ(Game().GetWorldSpeed(), runSpeed * f.speedMultiplier);
  AudioController& audio = *AudioController::instance;
  EXPECT_EQ(audio.GetCurrentMusicIndex(), AudioController::FURY_MUSIC_INDEX);
  CameraController& camera = *CameraController::instance;
  EXPECT_TRUE(camera.furyShake.IsContinuous());

  Frames(89);
  DrawnFrame();
  const Look fury = Shot();
  EXPECT_GT(fury.redDominant, 0.6f) << "the world, the sky and the enemies in red";
  EXPECT_GT(fury.embers, 0.001f) << "the aura's embers around the hero";
  EXPECT_EQ(camera.GlobalColor().GetColor(), Hero().furyGlobalColor);
  EXPECT_EQ(camera.GlobalSkyColor().GetColor(), Hero().furySkyColor);
  EXPECT_EQ(camera.GlobalEnemyColor().GetColor(), Hero().furyEnemiesColor);
  EXPECT_GT(Hero().furyParticles->ParticleCount(), 20);

  // On to the slow-down and through it: half the world's speed, time down to a fifth on real seconds.
  while (State() == FuryState::Discharging) Frame();
  ASSERT_EQ(State(), FuryState::BurstSlowDown);
  float lowestScale = 1.0f;
  int slowDownFrames = 0;
  while (State() == FuryState::BurstSlowDown) {
    Frame();
    ++slowDownFrames;
    EXPECT_FLOAT_EQ(Game().GetWorldSpeed(), runSpeed * 0.5f);
    if (State() == FuryState::BurstSlowDown) lowestScale = std::min(lowestScale, Time::TimeScale());
  }
  EXPECT_NEAR(slowDownFrames * DT, f.burstSlowDownDuration, 2.0f * DT);
  EXPECT_NEAR(lowestScale, 0.2f, 0.02f);
  ASSERT_EQ(State(), FuryState::Burst);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  int burstFrames = 0;
  int mostParticles = 0;
  while (State() == FuryState::Burst) {
    EXPECT_FLOAT_EQ(Game().GetWorldSpeed(), runSpeed * 0.5f);
    mostParticles = std::max(mostParticles, Hero().furyParticles->ParticleCount());
    Frame();
    ++burstFrames;
  }
  EXPECT_NEAR(burstFrames * DT, f.burstFxDuration, 2.0f * DT);
  EXPECT_GT(mostParticles, 100) << "the burst ring";

  // Over: the speed, the time and the music at once, the colours over two seconds.
  ASSERT_EQ(State(), FuryState::Charging);
  EXPECT_FLOAT_EQ(Game().GetWorldSpeed(), runSpeed);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(audio.GetCurrentMusicIndex(), AudioController::RUN_MUSIC_INDEX);
  EXPECT_FALSE(camera.furyShake.IsContinuous());
  Frames(149);
  DrawnFrame();
  EXPECT_EQ(camera.GlobalColor().GetColor(), Color::White());
  EXPECT_EQ(Hero().GetGrondelColor().GetColor(), Color::White());
  const Look after = Shot();
  EXPECT_LT(after.redDominant, 0.2f);
  // It does not come back by itself, and the run goes on.
  EXPECT_EQ(State(), FuryState::Charging);
  EXPECT_EQ(Hero().GetStateId(), GrondelController::State::Running);
  EXPECT_EQ(Game().GetState(), GameController::State::Run);
  EXPECT_FLOAT_EQ(Game().GetWorldSpeed(), runSpeed);

  // The run ends the hero's way; the record written then holds its distance and what the fury broke.
  const int killed = GameState::instance->saveData.killedEnemies;
  EXPECT_GT(killed, 0) << "the fury's ring breaks the foes it meets";
  Running().GameOver(false);
  Frames(5);
  ASSERT_TRUE(Game().IsGameOver());
  const std::string saved = SaveText();
  const SaveData& record = GameState::instance->saveData;
  EXPECT_GT(record.recordRunTilesTraveled, 20) << saved;
  EXPECT_NE(saved.find("\"recordRunTilesTraveled\":" + std::to_string(record.recordRunTilesTraveled)), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"killedEnemies\":" + std::to_string(killed)), std::string::npos) << saved;
  EXPECT_EQ(saved.find("\"furyLevel\":1"), std::string::npos) << "the fury of key B buys nothing: " << saved;
}

// With the skill bought the meter shows in the run's interface: half the charge shows it half full with
// the charge sparks streaming back from the hero; key B starts the fury and the meter empties over it. The
// run's end in the slow-down stops the fury and everything it changed.
TEST_F(FuryInMainTest, WithTheSkillTheMeterFillsAndEmptiesAndTheRunsEndStopsTheFury) {
  Start(R"({"speedLevel":1,"furyLevel":1})");
  Frames(389);
  ASSERT_EQ(Hero().GetStateId(), GrondelController::State::Running);
  Slider* meter = Hero().furyProgress.Get();
  ASSERT_TRUE(meter);
  EXPECT_TRUE(meter->GetEntity().IsActiveInHierarchy());
  EXPECT_FLOAT_EQ(meter->value, 0.0f);
  // Half the kills it needs (fury bonuses count the same way): the meter at half, the sparks streaming.
  const float needed = static_cast<float>(Hero().GetStats().furyEnemiesCount);
  Fury().ChargeFury(needed * 0.5f);
  EXPECT_FLOAT_EQ(meter->value, 0.5f);
  EXPECT_EQ(Hero().furyChargeParticles->ParticleCount(), 0);
  Frames(30);
  EXPECT_GT(Hero().furyChargeParticles->ParticleCount(), 5);
  Frame();  // key B
  ASSERT_EQ(State(), FuryState::Discharging);
  Frames(60);
  EXPECT_NEAR(meter->value, 1.0f - 61.0f * DT / Fury().GetFuryFigures().duration, 0.02f);
  while (State() != FuryState::BurstSlowDown) Frame();
  Frames(30);
  ASSERT_LT(Time::TimeScale(), 0.9f);

  // The run ends in the slow-down (a pit, a fatal blow): the fury stops with it, time runs at its normal
  // pace for the game-over, the colours ease back, and the charge sparks stop and drift off where they are.
  ParticleSystem& sparks = *Hero().furyChargeParticles.Get();
  Running().GameOver(false);
  EXPECT_EQ(State(), FuryState::Charging);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(meter->value, 0.0f);
  EXPECT_EQ(CameraController::instance->GlobalColor().targetColor, Color::White());
  EXPECT_FALSE(CameraController::instance->furyShake.IsContinuous());
  EXPECT_FALSE(sparks.emission.enabled);
  EXPECT_FALSE(sparks.velocityOverLifetime.enabled);
  std::vector<Particle> live(static_cast<size_t>(sparks.main.maxParticles));
  const int count = sparks.GetParticles(live);
  for (int i = 0; i < count; ++i) {
    const Vec3 v = live[static_cast<size_t>(i)].velocity;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_GE(v.y, 0.0f);
    EXPECT_LE(v.y, 10.0f);
  }
  EXPECT_FALSE(Hero().furyParticles->emission.enabled);
  Frames(5);
  EXPECT_TRUE(Game().IsGameOver());
  EXPECT_EQ(Game().GetWorldSpeed(), 0.0f);
  EXPECT_NE(AudioController::instance->GetCurrentMusicIndex(), AudioController::FURY_MUSIC_INDEX);
}

}  // namespace
}  // namespace grondel::testing
