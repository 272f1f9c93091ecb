#include <algorithm>
#include <set>

#include "hero/GrondelController.h"
#include "hero/GrondelPalette.h"
#include "hero/states/SkillsMenuState.h"
#include "menus/SkillsAndInfoFixture.h"
#include "menus/SkillsMenuController.h"
#include "platform/animation/Animator.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel::testing {
namespace {

// World y of the hero's origin when he stands on the tent floor. Height() subtracts it, so
// standing reads as about 0.
constexpr float GROUND_Y = -34.0f;

/// What the hero did over a stretch of frames.
struct Trace {
  std::set<std::string> states;
  // Starts at 0, so a stretch spent on or below the floor level reports 0 and not a negative
  // height.
  float highest = 0.0f;
  int landings = 0;
  int leaps = 0;
  bool Played(const std::string& state) const { return states.count(state) > 0; }
  // One match is enough, because some skills pick between two attack animations. An empty list
  // yields false.
  bool PlayedAny(std::initializer_list<const char*> names) const {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return Played(n); });
  }
};

class SkillsShowcase : public MenuSceneTest {
 protected:
  // Looked up anew on each call, because a test may open the scene again and get another hero. It
  // dereferences without a check, so a scene with a hero must be open.
  GrondelController& Hero() const { return *GrondelController::instance; }
  SkillsMenuState& Showcase() const { return Hero().GetSkillsMenuState(); }
  SkillsMenuController& Menu() const { return *engine.Find("Skills Menu Controller")->GetComponent<SkillsMenuController>(); }
  float Height() const { return Hero().GetEntity().Position().y - GROUND_Y; }

  // Steps seconds * 60 frames, so 3.2 s is 192 frames, and samples after each one. Leaps and
  // landings are changes of the grounded flag between two samples. The flag is first read before
  // the loop, so a watch that begins in the air can count a landing without a leap.
  Trace Watch(float seconds) {
    Trace t;
    bool wasGrounded = Showcase().IsGrounded();
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      Frame();
      t.states.insert(Hero().anim.GetAnimator()->CurrentStateName());
      t.highest = std::max(t.highest, Height());
      const bool grounded = Showcase().IsGrounded();
      if (wasGrounded && !grounded) ++t.leaps;
      if (!wasGrounded && grounded) ++t.landings;
      wasGrounded = grounded;
    }
    return t;
  }
  /// Lets him show a skill and watches two repetitions of it.
  Trace Demonstrate(SkillType skill, float seconds = 3.2f) {
    // This only files the request; the switch happens inside the frames that Watch runs, so the
    // first samples may still show the previous skill.
    Hero().ShowSkill(skill);
    return Watch(seconds);
  }
};

TEST_F(SkillsShowcase, TheHeroStandsOnTheTentFloorInHisShowcaseState) {
  Open("Skills Menu");
  ASSERT_NE(GrondelController::instance, nullptr);
  EXPECT_EQ(Hero().GetStateId(), GrondelController::State::SkillsMenu);
  EXPECT_TRUE(Showcase().IsGrounded()) << "his ground probe finds the floor";
  EXPECT_NEAR(Height(), 0.0f, 0.5f);
  EXPECT_EQ(Showcase().GetCurrentSkill(), SkillType::None) << "the first tab opens with no skill shown";
  EXPECT_EQ(Hero().anim.GetAnimator()->CurrentStateName(), "Idle");
}

// The cases share one open scene and run in order, so each starts from the state the one before
// left behind.
TEST_F(SkillsShowcase, EachSkillHasItsOwnScript) {
  Open("Skills Menu");
  const struct Case {
    SkillType skill;
    std::initializer_list<const char*> states;
    bool airborne;
  } cases[] = {
      {SkillType::Speed, {"Run"}, false},
      {SkillType::Attack1, {"Attack1"}, false},
      {SkillType::Attack2, {"Attack2"}, false},
      {SkillType::Attack3, {"Attack3"}, false},
      {SkillType::Attack4, {"Attack4"}, false},
      {SkillType::Jump, {"Jump"}, true},
      {SkillType::JumpAttack, {"JumpAttack1", "JumpAttack2"}, true},
      {SkillType::DoubleJumpAttack, {"DoubleJumpAttack1", "DoubleJumpAttack2"}, true},
      {SkillType::Roll, {"Roll"}, true},
      {SkillType::Lives, {"End"}, false},
      {SkillType::Bonus, {"End"}, false},
      {SkillType::None, {"Idle"}, false},
  };
  for (const Case& c : cases) {
    const Trace t = Demonstrate(c.skill);
    EXPECT_EQ(Showcase().GetCurrentSkill(), c.skill) << static_cast<int>(c.skill);
    // The message reads the first name of the list, so a case needs at least one state.
    EXPECT_TRUE(t.PlayedAny(c.states)) << "skill " << static_cast<int>(c.skill) << " plays " << *c.states.begin();
    // Compared in both directions: an airborne skill must leave the ground at least once, and a
    // ground skill must not leave it at all.
    EXPECT_EQ(t.leaps > 0, c.airborne) << "skill " << static_cast<int>(c.skill);
    if (c.airborne) EXPECT_GE(t.landings, 1) << "skill " << static_cast<int>(c.skill) << " lands on the floor";
    // Let an airborne demonstration come down before the next one.
    Watch(1.5f);
  }
}

// The saved level is held between a floor and the number of levels, here 3. A saved 7 shows 3, and
// a saved -2 shows 1, or 2 for the double jump. Both functions are called on the class, so no
// scene is needed.
TEST(SkillsShowcaseLevels, SkillsNotBoughtArePreviewedAtTheirFirstLevelAndTheDoubleJumpAtItsSecond) {
  Skill skill;
  skill.levels.resize(3);
  const struct {
    int saved, shown, doubleJumpShown;
  } cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 2, 2}, {3, 3, 3}, {7, 3, 3}, {-2, 1, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(SkillsMenuState::DemonstrationLevel(skill, c.saved), c.shown) << c.saved;
    EXPECT_EQ(SkillsMenuState::DoubleJumpDemonstrationLevel(skill, c.saved), c.doubleJumpShown) << c.saved;
  }
}

TEST_F(SkillsShowcase, JumpsAreShownEvenBeforeTheJumpIsBought) {
  // Heights are not compared level by level: the hero's upward speed is capped, so the first levels'
  // forces all reach the same height; the floors themselves are the table above.
  const auto peak = [&](int jumpLevel, SkillType skill) {
    // Set before the scene opens, so that the hero is built with this level already in the save.
    // The write is skipped while no GameState exists.
    if (GameState::instance) GameState::instance->saveData.jumpLevel = jumpLevel;
    Open("Skills Menu");
    return Demonstrate(skill, 2.0f);
  };
  const Trace jump = peak(0, SkillType::Jump);
  EXPECT_GT(jump.highest, 15.0f) << "with no jump bought he still leaps with the first level's force";
  const Trace roll = peak(0, SkillType::Roll);
  // The margin of 5 units keeps a roll that only made a single jump from passing.
  EXPECT_GT(roll.highest, jump.highest + 5.0f) << "and the roll's double jump takes him higher";
  EXPECT_TRUE(roll.Played("Roll"));
}

TEST_F(SkillsShowcase, AirborneDemonstrationsHoldTheirTimerUntilTheyLand) {
  Open("Skills Menu");
  SkillsMenuState& s = Showcase();
  // The progress is measured in the same unit as the repeat duration, so half of it is the held
  // value for the second ascent.
  const float half = 0.5f * s.autoRepeatDuration;

  Hero().ShowSkill(SkillType::JumpAttack);
  Frame();  // the demonstration starts
  ASSERT_EQ(s.GetCurrentSkill(), SkillType::JumpAttack);
  // The condition is read before the frame is stepped, so the last pass covers the very frame in
  // which the ascent ends, and the timer must still be held there.
  while (s.IsJumpAttackAscending()) {
    Frame();
    EXPECT_FLOAT_EQ(s.GetAutoRepeatProgress(), half) << "held at half during the ascent";
  }
  EXPECT_FLOAT_EQ(s.GetAutoRepeatProgress(), half) << "the frame of the dive included";
  // Gives him time to come down, since the next request would otherwise wait for the landing.
  Watch(1.6f);

  Hero().ShowSkill(SkillType::DoubleJumpAttack);
  while (s.GetCurrentSkill() != SkillType::DoubleJumpAttack) Frame();
  int firstAscent = 0, secondAscent = 0;
  while (s.IsDoubleJumpAttackAscending()) {
    // Read before the frame, so that the frame in which the double jump happens still counts as
    // part of the first ascent, with the timer at 0.
    const bool beforeTheDoubleJump = s.IsJumpAttackAscending();
    Frame();
    if (beforeTheDoubleJump) {
      ++firstAscent;
      EXPECT_FLOAT_EQ(s.GetAutoRepeatProgress(), 0.0f) << "held at 0 before the double jump";
    } else {
      ++secondAscent;
      EXPECT_FLOAT_EQ(s.GetAutoRepeatProgress(), half) << "held at half before the dive";
    }
  }
  // 0.6 s at 60 frames a second is 36 frames, and the second ascent's 0.3 s is 18. Two frames
  // either way are allowed for where the phases fall between steps.
  EXPECT_NEAR(firstAscent, 0.6f * 60.0f, 2.0f);
  EXPECT_NEAR(secondAscent, 0.3f * 60.0f, 2.0f);
  Watch(2.0f);

  Hero().ShowSkill(SkillType::Roll);
  while (s.GetCurrentSkill() != SkillType::Roll) Frame();
  while (s.IsRollAttackAscending()) {
    Frame();
    EXPECT_FLOAT_EQ(s.GetAutoRepeatProgress(), 0.0f);
  }
  while (!s.IsGrounded()) Frame();
  EXPECT_EQ(Hero().anim.GetAnimator()->CurrentStateName(), "Roll") << "he rolls on landing";
  // No frame runs between the landing and this check, so the full count is expected, before the
  // rolling has used any up.
  EXPECT_EQ(s.GetRemainingRollsCount(), GameData::instance->rollAttack.GetRollsCount(1)) << "at least the first level's rolls";
  // A small bound and not exactly 0, because the landing frame may already have advanced the timer
  // by a step.
  EXPECT_LT(s.GetAutoRepeatProgress(), 0.05f) << "the landing restarts the timer";
}

TEST_F(SkillsShowcase, ASkillAskedForInTheAirWaitsForTheLandingAndOneOnTheGroundComesAtOnce) {
  Open("Skills Menu");
  SkillsMenuState& s = Showcase();
  Hero().ShowSkill(SkillType::Speed);
  Frame();
  EXPECT_EQ(s.GetCurrentSkill(), SkillType::Speed) << "standing, the switch comes at the next frame step";

  Hero().ShowSkill(SkillType::Jump);
  Frame();
  ASSERT_EQ(s.GetCurrentSkill(), SkillType::Jump);
  while (s.IsGrounded()) Frame();
  // Asked for while he is off the ground, so the request has to be kept through the rest of the
  // jump.
  Hero().ShowSkill(SkillType::Speed);
  int airborneFrames = 0;
  while (!s.IsGrounded()) {
    Frame();
    ++airborneFrames;
    EXPECT_EQ(s.GetCurrentSkill(), SkillType::Jump) << "never in the middle of a jump";
  }
  // Makes sure the loop above really observed a flight; with no airborne frames its checks would
  // pass without testing anything.
  EXPECT_GT(airborneFrames, 10);
  // 0.4 s is 24 frames, still short of the 0.5 s wait. The further 0.2 s brings it to 0.6 s, just
  // past it.
  Watch(0.4f);
  EXPECT_EQ(s.GetCurrentSkill(), SkillType::Jump) << "the switch comes 0.5 s after the landing";
  Watch(0.2f);
  EXPECT_EQ(s.GetCurrentSkill(), SkillType::Speed);
  EXPECT_EQ(Hero().anim.GetAnimator()->CurrentStateName(), "Run");
}

TEST_F(SkillsShowcase, LeavingTheFuryTurnsItsAuraOffAndTheTintBackToWhite) {
  WriteSave(R"({"furyLevel":2})");
  Open("Skills Menu");
  ParticleSystem* aura = Hero().furyParticles.Get();
  ASSERT_NE(aura, nullptr);
  auto* body = Hero().GetComponent<SpriteRenderer>();
  EXPECT_FALSE(aura->emission.enabled);

  Demonstrate(SkillType::Fury, 1.2f);
  EXPECT_TRUE(Showcase().IsFuryEffectsActive());
  EXPECT_TRUE(aura->emission.enabled);
  EXPECT_FLOAT_EQ(aura->shape.radius, GameData::instance->fury.GetFxRadius(2));
  EXPECT_FLOAT_EQ(aura->emission.rateOverTimeMultiplier, GameData::instance->fury.GetParticlesMultiplier(2));
  EXPECT_GT(aura->ParticleCount(), 0);
  EXPECT_NEAR(body->color.g, Hero().FuryGrondelTint().g, 0.01f) << "tinted with the fury colour at its share";
  EXPECT_LT(body->color.g, 0.9f);
  EXPECT_FLOAT_EQ(Hero().anim.GetAnimator()->GetFloat("hSpeed"),
                  GameData::instance->fury.GetSpeedMultiplier(2) * Hero().GetStats().speed);

  Hero().ShowSkill(SkillType::Attack2);
  Watch(0.1f);
  EXPECT_FALSE(Showcase().IsFuryEffectsActive());
  EXPECT_FALSE(aura->emission.enabled);
  EXPECT_LT(body->color.g, 0.95f) << "the tint fades back over 2 s";
  Watch(2.0f);
  EXPECT_FLOAT_EQ(body->color.g, 1.0f);
}

TEST_F(SkillsShowcase, APurchaseShowsTheNewLevelAtOnce) {
  WriteSave(R"({"coins":5000,"speedLevel":1})");
  Open("Skills Menu");
  SkillsMenuController& menu = Menu();
  Tap(menu.speed.backgroundButton.Get());
  Watch(0.2f);
  const float before = Hero().GetStats().speed;
  EXPECT_FLOAT_EQ(Hero().anim.GetAnimator()->GetFloat("hSpeed"), before);
  Watch(0.5f);
  Tap(menu.speed.buyButton.Get());
  // Checked before the next frame is stepped: the statistics have changed by the time the tap
  // returns, while the animator is given one more frame to follow.
  EXPECT_GT(Hero().GetStats().speed, before) << "his statistics follow the purchase";
  Frame();
  EXPECT_FLOAT_EQ(Hero().anim.GetAnimator()->GetFloat("hSpeed"), Hero().GetStats().speed)
      << "the run restarts at the new speed without waiting for the next repetition";
}

TEST_F(SkillsShowcase, TheColourPickersRecolourTheHeroAtOnce) {
  Open("Skills Menu");
  SkillsMenuController& menu = Menu();
  Tap(menu.categoryButtons[3].button.Get());
  GrondelPalette* palette = Hero().GetPalette();
  ASSERT_NE(palette, nullptr);
  const Customization& second = GameData::instance->pantsColors[1];
  // The first palette entry that the pants recolour. It pairs with the first colour of a
  // customization, which is why colors[0] is compared with it below.
  const int entry = (*palette->GetColorsMapping(CustomizationType::Pants))[0];
  // Shows that the second colour is not there yet; otherwise the equality after the tap would
  // prove nothing. Comparing as Color32 leaves out float differences too small to change a byte.
  EXPECT_NE(Color32::From(palette->GetPaletteColor(entry)), Color32::From(second.colors[0]));
  Tap(menu.pantsCustomization.nextButton.Get());
  EXPECT_EQ(Color32::From(palette->GetPaletteColor(entry)), Color32::From(second.colors[0]));
}

TEST_F(SkillsShowcase, TheInfoMenuHeroShowsHisLives) {
  Open("Info Menu");
  ASSERT_NE(GrondelController::instance, nullptr);
  EXPECT_EQ(Hero().GetStateId(), GrondelController::State::SkillsMenu);
  // No skill is asked for here: the scene itself must start the show. 3.2 s leaves room for two
  // repetitions of 1.5 s.
  const Trace t = Watch(3.2f);
  EXPECT_EQ(Showcase().GetCurrentSkill(), SkillType::Lives);
  EXPECT_TRUE(t.Played("End")) << "the victory pose, again every 1.5 s";
  EXPECT_EQ(t.leaps, 0);
}

}  // namespace
}  // namespace grondel::testing
