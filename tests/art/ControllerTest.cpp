#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/ArtTestSupport.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"

namespace grondel::art {
namespace {

using Controller = AnimatorController;

class GrondelAnimator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::RegisterGeneratedArt(); }
  static void TearDownTestSuite() { Assets::Clear(); }

  // A function that returns a value can't use ASSERT, so a missing controller is recorded as a
  // failure and an empty one is returned to keep the reference valid.
  static const Controller& Get(const char* name) {
    const Controller* c = Assets::Find<Controller>(name);
    EXPECT_NE(c, nullptr) << "no controller " << name;
    static const Controller none;
    return c ? *c : none;
  }
  static const Controller::State* State(const Controller& c, const std::string& name) {
    const int i = c.FindState(HashAnimationName(name));
    return i < 0 ? nullptr : &c.states[static_cast<size_t>(i)];
  }
  // Accepts a single string or an array of strings; another kind of value gives an empty list, and
  // at() throws when the key is absent.
  static std::vector<std::string> Names(const Json& facade, const char* key) {
    std::vector<std::string> out;
    const Json& v = facade.at(key);
    if (v.is_string()) out.push_back(v.get<std::string>());
    for (const Json& n : v.is_array() ? v : Json::array()) out.push_back(n.get<std::string>());
    return out;
  }
};

// Every body state the facade's designer data names exists with the tag the facade tests, and every
// effect state exists in both effect controllers.
TEST_F(GrondelAnimator, HoldsEveryStateTheFacadeNamesWithItsTag) {
  const Json facade = ReadJsonFile(DataPath("art/hero_anim.json"));
  const Controller& body = Get("Grondel");
  struct Group {
    const char* key;
    const char* tag;
  };
  const Group bodyGroups[] = {{"groundAttacks", "Attack"}, {"jumpAttacks", "Attack"}, {"doubleJumpAttacks", "Attack"},
                              {"idleAnimation", ""},       {"hitAnimation", ""},      {"runAnimation", "Run"},
                              {"walkAnimation", ""},       {"rollAnimation", "Roll"}, {"gameOverAnimation", ""},
                              {"endAnimation", ""},        {"afterGameOverAnimation", ""}};
  for (const Group& g : bodyGroups) {
    for (const std::string& name : Names(facade, g.key)) {
      const Controller::State* s = State(body, name);
      ASSERT_NE(s, nullptr) << g.key << ": no state " << name;
      EXPECT_EQ(s->tag, g.tag) << name;
      EXPECT_NE(s->clip, nullptr) << name;
    }
  }
  EXPECT_EQ(Names(facade, "groundAttacks").size(), 4u);
  EXPECT_GE(Names(facade, "jumpAttacks").size(), 2u);
  EXPECT_GE(Names(facade, "doubleJumpAttacks").size(), 2u);
  for (const char* key : {"groundAttacks", "jumpAttacks", "doubleJumpAttacks"}) {
    EXPECT_EQ(Names(facade, key).size(), Names(facade, (std::string(key) + "Fx").c_str()).size()) << key;
  }
  for (const char* fxName : {"GrondelFx1", "GrondelFx2"}) {
    const Controller& fx = Get(fxName);
    for (const char* key : {"groundAttacksFx", "jumpAttacksFx", "doubleJumpAttacksFx"}) {
      for (const std::string& name : Names(facade, key)) {
        const Controller::State* s = State(fx, name);
        ASSERT_NE(s, nullptr) << fxName << ": no state " << name;
        ASSERT_NE(s->clip, nullptr);
        EXPECT_FALSE(s->clip->frames.empty()) << fxName << " " << name;
      }
    }
    EXPECT_EQ(fx.states[static_cast<size_t>(fx.defaultState)].name, "None") << fxName << " shows nothing at rest";
  }
}

// The parameters and states the hero's code relies on: sitting first, jumps tagged "Jump" and chosen by
// the vertical speed, run and roll playback scaled by "hSpeed".
TEST_F(GrondelAnimator, SitsFirstJumpsByVerticalSpeedAndRunsAtTheSpeedParameter) {
  const Controller& body = Get("Grondel");
  EXPECT_EQ(body.states[static_cast<size_t>(body.defaultState)].name, "Sit");
  struct Param {
    const char* name;
    Controller::ParameterType type;
  };
  for (const Param& p : {Param{"Ground", Controller::ParameterType::Bool}, Param{"Idle", Controller::ParameterType::Bool},
                         Param{"hSpeed", Controller::ParameterType::Float}, Param{"vSpeed", Controller::ParameterType::Float}}) {
    const int i = body.FindParameter(HashAnimationName(p.name));
    ASSERT_GE(i, 0) << p.name;
    EXPECT_EQ(body.parameters[static_cast<size_t>(i)].type, p.type) << p.name;
  }
  const int vSpeed = body.FindParameter(HashAnimationName("vSpeed"));
  for (const char* name : {"Jump", "Fall"}) {
    const Controller::State* s = State(body, name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tag, "Jump");
  }
  auto leadsTo = [&](const char* from, const char* to, Controller::ConditionMode mode) {
    for (const Controller::Transition& t : State(body, from)->transitions) {
      if (body.states[static_cast<size_t>(t.destination)].name != to) continue;
      for (const Controller::Condition& c : t.conditions) {
        if (c.parameter == vSpeed && c.mode == mode && c.threshold == 0.0f) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(leadsTo("Jump", "Fall", Controller::ConditionMode::Less));
  EXPECT_TRUE(leadsTo("Fall", "Jump", Controller::ConditionMode::Greater));
  const int hSpeed = body.FindParameter(HashAnimationName("hSpeed"));
  EXPECT_EQ(State(body, "Run")->speedParameter, hSpeed);
  EXPECT_EQ(State(body, "Roll")->speedParameter, hSpeed);
}

// The operations the hero's clips call, where they call them.
TEST_F(GrondelAnimator, ClipsCallTheHeroOperationsInOrder) {
  struct Expected {
    const char* state;
    std::vector<std::string> operations;  // in time order
    bool lastAtEnd;                       // the last one fires when the clip ends
    bool loop;
  };
  const Expected cases[] = {
      {"Hit", {"OnHitAnimationScream", "OnHitAnimationFinished"}, true, false},
      {"Roll", {"OnRollAnimationFinished"}, true, true},
      {"AfterGameOver", {"OnIdle2AnimationFinished"}, true, false},
  };
  const Controller& body = Get("Grondel");
  for (const Expected& e : cases) {
    const Controller::State* s = State(body, e.state);
    ASSERT_TRUE(s && s->clip) << e.state;
    const AnimationClip& clip = *s->clip;
    ASSERT_EQ(clip.events.size(), e.operations.size()) << e.state;
    for (size_t i = 0; i < e.operations.size(); ++i) EXPECT_EQ(clip.events[i].operation, e.operations[i]) << e.state;
    if (e.lastAtEnd) { EXPECT_NEAR(clip.events.back().time, clip.Length(), 1e-6) << e.state; }
    if (e.operations.size() > 1) { EXPECT_LT(clip.events.front().time, clip.events.back().time) << e.state; }
    EXPECT_EQ(clip.loop, e.loop) << e.state;
  }
}

// Each effect clip lasts as long as the body clip it goes with, so the trail follows the blade.
TEST_F(GrondelAnimator, EffectClipsKeepTimeWithTheirAttacks) {
  const Controller& body = Get("Grondel");
  for (const char* fxName : {"GrondelFx1", "GrondelFx2"}) {
    const Controller& fx = Get(fxName);
    for (const Controller::State& s : fx.states) {
      if (s.name == "None") continue;
      const std::string attack = s.name.substr(0, s.name.size() - 2);
      const Controller::State* b = State(body, attack);
      ASSERT_NE(b, nullptr) << s.name;
      EXPECT_NEAR(s.clip->Length(), b->clip->Length(), 1e-6) << fxName << " " << s.name;
      EXPECT_EQ(s.speed, b->speed) << s.name;
    }
  }
}

}  // namespace
}  // namespace grondel::art
