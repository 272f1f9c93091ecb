#include <gtest/gtest.h>

#include <limits>

#include "hero/GrondelPalette.h"
#include "hero/GrondelFixture.h"
#include "hero/states/SitState.h"
#include "platform/animation/Animator.h"
#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace grondel::testing {
namespace {

using State = GrondelController::State;
using AttackState = GrondelController::AttackState;

/// Colours through the palette's 8-bit texels match to within one step.
void ExpectSameColour(Color a, Color b, int entry) {
  constexpr float STEP = 1.0f / 255.0f;
  EXPECT_NEAR(a.r, b.r, STEP) << entry;
  EXPECT_NEAR(a.g, b.g, STEP) << entry;
  EXPECT_NEAR(a.b, b.b, STEP) << entry;
  EXPECT_NEAR(a.a, b.a, STEP) << entry;
}

Animator& BodyOf(GrondelController& hero) { return *hero.GetEntity().GetComponent<Animator>(); }

// Created in Sit without a state object; the set-up enters the sit state, unless a menu switched him
// to the showcase first, and then he stays there.
TEST_F(GrondelTest, IsCreatedSittingAndASkillsMenuBeforeHisSetUpKeepsHim) {
  MakeProgress();
  MakeGround();
  MakeHero();
  EXPECT_EQ(GrondelController::instance, hero);
  EXPECT_EQ(hero->GetStateId(), State::Sit);
  EXPECT_EQ(hero->GetState(), nullptr);
  Frames(1);
  EXPECT_EQ(hero->GetStateId(), State::Sit);
  ASSERT_NE(hero->GetState(), nullptr);

  Entity* other = Clone(TemplateLibrary::Get("Grondel"), Vec3{40.0f, 0.0f, 0.0f});
  auto* menuHero = other->GetComponent<GrondelController>();
  menuHero->SkillsMenuMode();
  Frames(2);
  EXPECT_EQ(menuHero->GetStateId(), State::SkillsMenu);
  EXPECT_EQ(BodyOf(*menuHero).CurrentStateName(), "Idle");
  engine->Destroy(other);
  Frames(1);
  // The destroyed hero was the instance: nothing dangles.
  EXPECT_EQ(GrondelController::instance, nullptr);
}

// Seated, nothing runs at his steps: no ground probe, no cooldowns.
TEST_F(GrondelTest, SeatedNothingRunsAtHisSteps) {
  MakeSeatedHero();
  const float cooldown = hero->GetDoubleJumpCooldownProgress();
  Frames(30);
  EXPECT_FALSE(hero->IsGrounded());
  EXPECT_FLOAT_EQ(hero->GetDoubleJumpCooldownProgress(), cooldown);
  EXPECT_EQ(BodyOf(*hero).CurrentStateName(), "Sit");
}

// The first body entering his trigger plays the hit; a second contact (the bounced rock, scenery) does
// not replay it. The hit animation's events reach the controller.
TEST_F(GrondelTest, TheSeatedHeroReactsToHisFirstContactOnly) {
  MakeSeatedHero();
  Entity* rock = MakeTarget("Untagged", {2.0f, 8.0f}, {4.0f, 4.0f});
  Frames(2);
  EXPECT_EQ(BodyOf(*hero).CurrentStateName(), "Hit");
  engine->Destroy(rock);
  Frames(20);
  const float hitTime = BodyOf(*hero).NormalizedTime();
  MakeTarget("Untagged", {2.0f, 8.0f}, {4.0f, 4.0f});
  Frames(2);
  EXPECT_EQ(BodyOf(*hero).CurrentStateName(), "Hit");
  EXPECT_GT(BodyOf(*hero).NormalizedTime(), hitTime);
  // The clip ends in Idle; its events called the hero's operations, with no error for a missing one.
  Frames(120);
  EXPECT_EQ(BodyOf(*hero).CurrentStateName(), "Idle");
}

// God mode holds him at his run height, only once the run has started.
TEST_F(GrondelTest, GodModesFloorHoldsOnlyAfterTheRunStarts) {
  MakeProgress();
  MakeHero();  // no ground: he falls
  hero->godMode = true;
  Frames(30);
  EXPECT_EQ(hero->GetBasePositionY(), std::numeric_limits<float>::lowest());
  EXPECT_LT(hero->GetEntity().Position().y, -10.0f);
  hero->StartGame();
  const float runHeight = hero->GetEntity().Position().y;
  // Each physics step puts him back and stops his fall; gravity then acts for that one step only.
  const float oneStep = 300.0f * 0.02f;
  Frames(30);
  EXPECT_NEAR(hero->GetEntity().Position().y, runHeight, oneStep * 0.02f + 1e-3f);
  EXPECT_NEAR(hero->GetRigidbody()->Velocity().y, -oneStep, 1e-3f);
}

// The late frame step cuts an upward speed above 100 and leaves a downward one alone.
TEST_F(GrondelTest, UpwardSpeedIsCappedAtTheEndOfEveryFrame) {
  MakeProgress();
  MakeHero();
  Frames(1);
  Rigidbody& body = *hero->GetRigidbody();
  body.SetVelocity({3.0f, 250.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(body.Velocity().y, 100.0f);
  EXPECT_FLOAT_EQ(body.Velocity().x, 3.0f);
  body.SetVelocity({0.0f, -400.0f});
  hero->LateFrameStep();
  EXPECT_FLOAT_EQ(body.Velocity().y, -400.0f);
}

// Gaps along x between the hero's body box and another's: positive to the right with a gap, negative
// to the left, and of the opposite sign when they overlap.
TEST_F(GrondelTest, HorizontalSignedDistanceBetweenBodies) {
  MakeSeatedHero();  // body box from x -5 to 5
  struct Case {
    float minX, width, expected;
  };
  const Case cases[] = {
      {15.0f, 4.0f, 10.0f},    // right, gap 10
      {-19.0f, 4.0f, -10.0f},  // left, gap 10
      {3.0f, 10.0f, -2.0f},    // overlapping on the right: negative
      {-7.0f, 4.0f, 2.0f},     // overlapping on the left: positive
  };
  for (const Case& c : cases) {
    Entity* other = MakeTarget("Untagged", {c.minX, 40.0f}, {c.width, 4.0f});
    EXPECT_NEAR(hero->GetHorizontalSignedDistanceTo(*other), c.expected, 1e-4) << c.minX;
    EXPECT_NEAR(hero->GetHorizontalAbsoluteDistanceTo(*other), std::fabs(c.expected), 1e-4) << c.minX;
  }
  EXPECT_EQ(GrondelController::GetGroundAttackForIndex(0), AttackState::GroundAttack1);
  EXPECT_EQ(GrondelController::GetGroundAttackForIndex(3), AttackState::GroundAttack4);
  EXPECT_EQ(GrondelController::GetGroundAttackForIndex(4), AttackState::GroundAttack1);
  EXPECT_EQ(GrondelController::GetGroundAttackForIndex(-1), AttackState::GroundAttack1);
}

// The customizations chosen in the save record are in his palette copy from his set-up on; the shared
// palette is untouched.
TEST_F(GrondelTest, WearsTheSavedCustomizations) {
  MakeProgress();
  const Customization& red = GameData::instance->pantsColors.back();
  Save().pantsCustomization = red.name;
  MakeGround();
  MakeHero();
  Frames(1);
  const GrondelPalette& palette = *hero->GetPalette();
  for (size_t i = 0; i < red.colors.size(); ++i) {
    const int entry = palette.pantsColorsMapping[i];
    ExpectSameColour(palette.GetPaletteColor(entry), red.colors[i], entry);
  }
  const Customization& skin = GameData::instance->skinColors.front();
  ExpectSameColour(palette.GetPaletteColor(palette.skinColorsMapping[2]), skin.colors[2], palette.skinColorsMapping[2]);
  EXPECT_NE(static_cast<const void*>(palette.PaletteInstance()), static_cast<const void*>(palette.palette));
}

// The skills and info buttons send him walking right to his tent, from any state.
TEST_F(GrondelTest, GoToTentWalksRightAtTheTentSpeed) {
  MakeSeatedHero();
  hero->GoToTent();
  Frames(10);
  EXPECT_EQ(hero->GetStateId(), State::GoingToTent);
  EXPECT_EQ(BodyOf(*hero).CurrentStateName(), "Walk");
  EXPECT_FLOAT_EQ(hero->GetRigidbody()->Velocity().x, hero->anim.tentWalkVelocity);
  EXPECT_GT(hero->GetEntity().Position().x, 0.0f);
  hero->SkillsMenuMode();
  EXPECT_EQ(hero->GetStateId(), State::SkillsMenu);
}

}  // namespace
}  // namespace grondel::testing
