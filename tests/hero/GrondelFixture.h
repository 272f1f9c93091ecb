#pragma once

// What the hero tests share: the real art, sounds and animation controllers, a data directory of the
// test's own, the progress singletons cloned from their templates, a flat ground built in code and the
// hero cloned from his template on it, all in an engine with scripted input.

#include <gtest/gtest.h>

#include <memory>

#include "hero/GrondelController.h"
#include "hero/states/RunningState.h"
#include "platform/core/Engine.h"
#include "platform/input/Key.h"
#include "platform/core/Math.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "support/TempData.h"

namespace grondel::testing {

/// Makes the generated art, the sound clips and the hero's animation controllers known (once per
/// program for the slow parts, again after each test's clearing of the assets).
void RegisterGrondelAssets();

class GrondelTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  /// The top of the ground built by MakeGround.
  static constexpr float GROUND_TOP = 0.0f;

  void SetUp() override;
  void TearDown() override;

  /// Clones the progress singletons; call before the hero, as the main scene's order does.
  void MakeProgress();
  /// A static box of the "Ground" layer whose top is at GROUND_TOP, from x0 to x1.
  Entity* MakeGround(float x0 = -200.0f, float x1 = 200.0f);
  /// The hero from his template, standing at (x, GROUND_TOP). Runs no frame.
  GrondelController* MakeHero(float x = 0.0f);
  /// A solid static box tagged `tag` of the given size, its bottom-left corner at `min`.
  Entity* MakeTarget(const char* tag, Vec2 min, Vec2 size);
  /// Progress, ground and hero, then frames until he stands on the ground; in `Sit`.
  GrondelController* MakeSeatedHero();
  /// The same, then StartGame: he runs.
  GrondelController* MakeRunningHero();

  void Frames(int count);
  /// A touch that begins in the next frame at screen x (pixels) and ends in the one after.
  void Tap(float x);
  void PressKey(Key key);

  SaveData& Save() { return GameState::instance->saveData; }
  RunningState& Running() { return hero->GetRunningState(); }

  TempDir dataDir;
  std::unique_ptr<Engine> engine;
  GrondelController* hero = nullptr;
};

}  // namespace grondel::testing
