/*
 * Steps a particle system with a fixed time step and checks its emission, motion, sizes, limits
 * and life cycle, then how its settings are read from scene data. The fixture starts with
 * motionless particles that are born at one point and live 5 s, so a test switches on just the
 * setting it measures. Most expected values are simple arithmetic over frames: 60 steps make one
 * second. Particles are read as copies, so a change reaches the system only when they are set
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/WindZone.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace grondel {
namespace {

constexpr float DT = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    entity = engine.CreateEntity("Emitter");
    ps = entity->AddComponent<ParticleSystem>();
    // Still particles from one point that live long, unless a test says otherwise.
    ps->main.startSpeed = 0.0f;
    ps->main.startLifetime = 5.0f;
    ps->shape.radius = 0.0f;
    ps->emission.rateOverTime = 0.0f;
  }
  void Frames(int n, float dt = DT) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // The buffer is made as large as the maximum count so that no live particle is left out, then
  // cut to the number actually written. The result is a snapshot that later frames do not update.
  std::vector<Particle> Live() const {
    std::vector<Particle> out(ps->main.maxParticles);
    out.resize(ps->GetParticles(out));
    return out;
  }

  Engine engine;
  // Both pointers refer to objects created through the engine above and are not freed here.
  Entity* entity = nullptr;
  ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, ParticleSystem_EmitsRateTimesMultiplierEachSecond) {
  struct Case {
    float rate;
    float multiplier;
    bool enabled;
    float lifetime;
    int maxParticles;
    int expected;  // live particles after one second
  };
  // The lifetime of 5 s outlasts the measured second in all but the last case, so the live count
  // equals the emitted one: 10 x 2.5 gives 25. A rate of 100 is cut to 50 by the maximum.
  const Case cases[] = {
      {10, 1, true, 5, 1000, 10},  {10, 2.5f, true, 5, 1000, 25}, {7, 3, true, 5, 1000, 21},
      {10, 0, true, 5, 1000, 0},   {10, 1, false, 5, 1000, 0},    {100, 1, true, 5, 50, 50},
      // One every 6 frames; those older than 0.55 s have died: the ones of 0.5, 0.4 .. 0 s of age are left.
      {10, 1, true, 0.55f, 1000, 6},
  };
  for (const Case& c : cases) {
    // Clears the particles of the previous case; they would otherwise still be alive and add to
    // the count.
    ps->Stop(true);
    ps->emission.rateOverTime = c.rate;
    ps->emission.rateOverTimeMultiplier = c.multiplier;
    ps->emission.enabled = c.enabled;
    ps->main.startLifetime = c.lifetime;
    ps->main.maxParticles = c.maxParticles;
    ps->Play();
    Frames(60);
    EXPECT_EQ(ps->ParticleCount(), c.expected)
        << "rate " << c.rate << " x " << c.multiplier << (c.enabled ? "" : ", off") << ", lifetime " << c.lifetime
        << ", max " << c.maxParticles;
  }
}

TEST_F(ParticleSystemTest, ParticleSystem_SizeOverLifetimeFollowsItsCurve) {
  ps->main.startLifetime = 2.0f;
  ps->main.startSize = 2.0f;
  ps->main.startSizeMultiplier = 3.0f;  // applies to the particles emitted from now on
  ps->Emit(1);
  // Raised after the emission to show that the size was fixed at birth: it stays 2 x 3 = 6.
  ps->main.startSizeMultiplier = 100.0f;
  Frames(60);  // mid-life
  const Particle p = Live().at(0);
  EXPECT_NEAR(p.NormalizedAge(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(ps->CurrentSize(p), 6.0f) << "off: the start size";

  struct Case {
    float start;
    float end;
    float multiplier;
    float expected;
  };
  // The three curves are applied to the same mid-life particle, since the size is worked out when
  // asked for. Half-way the curve has its mean value: from 1 to 0 gives 0.5 x 6 = 3, and a flat
  // 0.5 with multiplier 2 gives 0.5 x 2 x 6 = 6.
  for (const Case& c : {Case{0.3334f, 1, 1, 6 * (0.3334f + 1) / 2}, Case{1, 0, 1, 3}, Case{0.5f, 0.5f, 2, 6}}) {
    ps->sizeOverLifetime = {true, c.start, c.end, c.multiplier};
    EXPECT_NEAR(ps->CurrentSize(p), c.expected, 1e-3f) << c.start << " to " << c.end << " x " << c.multiplier;
  }
}

TEST_F(ParticleSystemTest, ParticleSystem_ForceOverLifetimeAccelerates) {
  // Particles that drift back with a world moving at 30 units a second.
  ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  ps->forceOverLifetime.enabled = true;
  ps->forceOverLifetime.space = ParticleSystem::SimulationSpace::World;
  ps->forceOverLifetime.x = 1.0f;
  // Value and multiplier combine to an acceleration of 1 x -30 along x.
  ps->forceOverLifetime.xMultiplier = -30.0f;
  ps->Emit(1);
  Frames(60);
  const Particle p = Live().at(0);
  EXPECT_NEAR(p.velocity.x, -30.0f, 1e-3f);
  // The exact distance is 15. Adding up 60 steps gives 15.25 if the velocity is advanced before
  // the position and 14.75 if after, so the tolerance of 0.5 accepts both.
  EXPECT_NEAR(p.position.x, -0.5f * 30.0f, 0.5f) << "half a t squared, within a step's error";
  EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);

  // A force in the entity's own space turns with it: along local x is world y for a quarter turn.
  ps->Clear();
  ps->forceOverLifetime.space = ParticleSystem::SimulationSpace::Local;
  ps->forceOverLifetime.xMultiplier = 10.0f;
  entity->SetRotation(90.0f);
  ps->Emit(1);
  // Half a second at 10 units per second squared gives a speed of 5, here along world y.
  Frames(30);
  const Particle q = Live().at(0);
  EXPECT_NEAR(q.velocity.x, 0.0f, 1e-3f);
  EXPECT_NEAR(q.velocity.y, 5.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, ParticleSystem_VelocityOverLifetimeMovesWithoutChangingTheVelocity) {
  ps->velocityOverLifetime.enabled = true;
  ps->velocityOverLifetime.x = ParticleRange(0.0f, 10.0f);  // a constant per particle, drawn between the two
  ps->velocityOverLifetime.y = 5.0f;
  ps->Emit(20);
  Frames(60);
  std::vector<float> xs;
  for (const Particle& p : Live()) {
    // The extra motion goes into the position alone; the particle's own velocity stays at its
    // start value of zero.
    EXPECT_EQ(p.velocity, Vec3());
    EXPECT_NEAR(p.position.y, 5.0f, 1e-3f);
    EXPECT_GE(p.position.x, -1e-4f);
    EXPECT_LE(p.position.x, 10.0f + 1e-4f);
    xs.push_back(p.position.x);
  }
  ASSERT_EQ(xs.size(), 20u);
  const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
  // Draws spread over 0 to 10 differ by far more than 2 among 20 particles, while one shared draw
  // would leave no difference.
  EXPECT_GT(*hi - *lo, 2.0f) << "each particle draws its own x";

  // With the module off nothing moves them any more, because their own velocity is zero. They are
  // 1.5 s old at the end, well within their lifetime, so the first one is still the same particle.
  ps->velocityOverLifetime.enabled = false;
  const float y = Live().at(0).position.y;
  Frames(30);
  EXPECT_FLOAT_EQ(Live().at(0).position.y, y);
}

TEST_F(ParticleSystemTest, ParticleSystem_LocalParticlesFollowTheEntityWorldOnesStayBehind) {
  for (const auto space : {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World}) {
    entity->SetPosition(Vec3(0, 0, 0));
    ps->Clear();
    ps->main.simulationSpace = space;
    ps->Emit(1);
    // Moved after the emission, so the particle was born at the origin in both spaces and only the
    // space decides whether it comes along.
    entity->SetPosition(Vec3(10, 4, 0));
    Frames(1);
    const Vec3 at = ps->WorldPosition(Live().at(0));
    const bool local = space == ParticleSystem::SimulationSpace::Local;
    EXPECT_NEAR(at.x, local ? 10.0f : 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, local ? 4.0f : 0.0f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, ParticleSystem_LiveParticlesCanBeReadAndRewritten) {
  ps->main.maxParticles = 6;
  ps->Emit(5);
  std::vector<Particle> buffer(8);
  ASSERT_EQ(ps->GetParticles(buffer), 5);
  std::vector<Particle> small(3);
  EXPECT_EQ(ps->GetParticles(small), 3) << "never more than the buffer holds";

  // Every live particle gets a new upward velocity of its own.
  for (int i = 0; i < 5; ++i) buffer[i].velocity = Vec3(0, 2.0f * i, 0);
  // Speeds of 0, 2, 4, 6 and 8 over half a second give heights of 0 to 4, one unit apart.
  ps->SetParticles(std::span(buffer.data(), 5));
  Frames(30);
  std::vector<float> ys;
  for (const Particle& p : Live()) ys.push_back(p.position.y);
  // Sorted so that the check does not depend on the order in which live particles are returned.
  std::sort(ys.begin(), ys.end());
  ASSERT_EQ(ys.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(ys[i], 1.0f * i, 1e-3f);

  // The buffer still holds the copies taken before the frames, with time left to live, so clearing
  // one of them leaves 4 of the 5.
  buffer[1].remainingLifetime = 0.0f;  // a dead one is dropped
  ps->SetParticles(std::span(buffer.data(), 5));
  EXPECT_EQ(ps->ParticleCount(), 4);
  // Default particles count as live here, so it is the maximum of 6 that limits the result.
  ps->SetParticles(std::vector<Particle>(10));  // more than the maximum: the first six
  EXPECT_EQ(ps->ParticleCount(), 6);
  ps->Emit(10);
  EXPECT_EQ(ps->ParticleCount(), 6) << "a burst stops at the maximum count";
}

TEST_F(ParticleSystemTest, ParticleSystem_BurstsFollowTheCycleAndStopEndsEmission) {
  ps->main.duration = 1.0f;
  ps->emission.bursts = {{0.0f, 5}, {0.5f, 3}};
  // Stopping and playing again starts the cycle from 0, so the burst at time 0 falls into the next
  // frame.
  ps->Stop();
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 5);
  // 31 frames are about 0.517 s, so 5 + 3 are live. After 61 frames the cycle of 1 s has begun
  // again and adds 5 more.
  Frames(30);  // past 0.5 s
  EXPECT_EQ(ps->ParticleCount(), 8);
  Frames(30);  // the second cycle starts with its burst
  EXPECT_EQ(ps->ParticleCount(), 13);

  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  Frames(60);
  EXPECT_EQ(ps->ParticleCount(), 13) << "stopping lets the live particles live on";
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);

  // A one-shot system emits one cycle, then ends once its particles are gone.
  ps->main.looping = false;
  ps->main.startLifetime = 0.3f;
  ps->Play();
  // The last burst comes at 0.5 s and is gone by 0.8 s, and the cycle ends at 1 s; 90 frames are
  // 1.5 s, past all of these.
  Frames(90);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, WindZone_PushesTheParticlesOfItsArea) {
  Entity* windEntity = engine.CreateEntity("Wind");
  WindZone* wind = windEntity->AddComponent<WindZone>();
  wind->radius = 10.0f;
  wind->windMain = 4.0f;
  // In world space the positions in the table can be set on the particles as they stand.
  ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;

  struct Case {
    WindZone::Mode mode;
    float rotation;
    Vec2 particle;
    float multiplier;
    Vec2 expected;  // acceleration
  };
  // The spherical push falls off linearly with the distance: at 5 of 10 units it is 4 x (1 - 0.5)
  // = 2, and a multiplier of 3 makes it 6. The directional one ignores the radius.
  const Case cases[] = {
      {WindZone::Mode::Spherical, 0, {5, 0}, 1, {2, 0}},     // half-way out: half the strength, outwards
      {WindZone::Mode::Spherical, 0, {0, -5}, 3, {0, -6}},   // times the system's multiplier
      {WindZone::Mode::Spherical, 0, {20, 0}, 1, {0, 0}},    // outside the radius
      {WindZone::Mode::Spherical, 0, {5, 0}, 0, {0, 0}},     // a system that takes no external forces
      {WindZone::Mode::Directional, 90, {50, 50}, 1, {0, 4}},  // everywhere, along the zone's x axis
  };
  for (const Case& c : cases) {
    wind->mode = c.mode;
    windEntity->SetRotation(c.rotation);
    ps->externalForces.multiplier = c.multiplier;
    Particle p;
    p.position = Vec3(c.particle);
    p.startLifetime = p.remainingLifetime = 5.0f;
    // Replaces the particle of the previous case with a resting one, so the velocity read below
    // comes from this case alone.
    ps->SetParticles(std::span(&p, 1));
    Frames(6);  // a tenth of a second: short enough for the push to stay the same where the particle is
    const Particle after = Live().at(0);
    EXPECT_NEAR(after.velocity.x, 0.1f * c.expected.x, 5e-3f) << "case at (" << c.particle.x << ", " << c.particle.y << ")";
    EXPECT_NEAR(after.velocity.y, 0.1f * c.expected.y, 5e-3f) << "case at (" << c.particle.x << ", " << c.particle.y << ")";
  }

  // The last case left the zone directional and the multiplier at 1, which reaches a particle
  // anywhere, so a velocity of zero can only come from switching the zone off.
  windEntity->SetActive(false);  // an inactive zone blows no more
  Particle p;
  p.startLifetime = p.remainingLifetime = 5.0f;
  ps->SetParticles(std::span(&p, 1));
  Frames(30);
  EXPECT_EQ(Live().at(0).velocity, Vec3());
}

TEST(ParticleSystemData, ParticleSystem_ReadsItsSettingsFromDesignerData) {
  Engine engine;
  const Json scene = ParseJson(R"({"entities": [{"name": "Sparks", "components": [{"ParticleSystem": {
    "main": {"startLifetime": [0.5, 1.5], "startSize": 3, "maxParticles": 64, "simulationSpace": "World",
             "startColor": "#FF8000"},
    "emission": {"rateOverTime": 40, "bursts": [{"time": 0.25, "count": 12}]},
    "shape": {"radius": 8, "radiusThickness": 0},
    "sizeOverLifetime": {"enabled": true, "startSize": 1, "endSize": 0},
    "forceOverLifetime": {"enabled": true, "y": -20, "space": "World"}
  }}]}]})", "sparks.json");
  engine.Scenes().Activate("Sparks", SceneLoader::LoadScene(scene, "sparks.json"));
  const auto* ps = engine.Find("Sparks")->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // A pair in the data becomes a range, while a single number such as the start size becomes a
  // range with one value.
  EXPECT_EQ(ps->main.startLifetime, ParticleRange(0.5f, 1.5f));
  EXPECT_EQ(ps->main.startSize, ParticleRange(3.0f));
  EXPECT_EQ(ps->main.maxParticles, 64);
  EXPECT_EQ(ps->main.simulationSpace, ParticleSystem::SimulationSpace::World);
  EXPECT_EQ(ps->main.startColor, Color::FromBytes(255, 128, 0));
  ASSERT_EQ(ps->emission.bursts.size(), 1u);
  EXPECT_EQ(ps->emission.bursts[0].count, 12);
  EXPECT_FLOAT_EQ(ps->shape.radiusThickness, 0.0f);
  EXPECT_TRUE(ps->sizeOverLifetime.enabled);
  EXPECT_EQ(ps->forceOverLifetime.y, ParticleRange(-20.0f));
  EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";

  const Json broken = ParseJson(
      R"({"entities": [{"name": "Bad", "components": [{"ParticleSystem": {"main": {"startLifetime": "long"}}}]}]})",
      "bad.json");
  // The error must lead to the faulty field: the pointer gives the path from the root, with list
  // positions counted from 0. Loading without an exception is reported as a failure.
  try {
    SceneLoader::LoadScene(broken, "bad.json");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_EQ(e.Pointer(), "/entities/0/components/0/ParticleSystem/main/startLifetime");
    EXPECT_NE(e.Reason().find("a number or a range"), std::string::npos) << e.what();
  }
}

// In a data file an impossible maximum count is broken data: the file and the field are named. Set by
// code, it is held at the bound with a report.
TEST(ParticleSystemData, ParticleSystem_RefusesAnImpossibleMaximumCountInDataAndHoldsOneFromCode) {
  struct Case {
    int maxParticles;
    int heldAt;
  };
  // One value below the allowed range and one above it: -5 is held at 0, two thousand million at
  // the maximum.
  for (const Case& c : {Case{-5, 0}, Case{2000000000, ParticleSystem::MAX_PARTICLES}}) {
    SCOPED_TRACE(c.maxParticles);
    const Json scene = ParseJson(R"({"entities": [{"name": "Sparks", "components": [{"ParticleSystem": {
      "main": {"maxParticles": )" + std::to_string(c.maxParticles) + R"(, "startLifetime": 5},
      "emission": {"rateOverTime": 0}}}]}]})", "sparks.json");
    try {
      SceneLoader::LoadScene(scene, "sparks.json");
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), "sparks.json");
      EXPECT_EQ(e.Pointer(), "/entities/0/components/0/ParticleSystem/main/maxParticles");
    }

    // Reports that are made only once are remembered between cases, so they are reset for the
    // second case to report again.
    Log::ResetOnceKeys();
    Log::Capture(true);
    Engine engine;
    Entity* e = engine.CreateEntity("Sparks");
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->main.maxParticles = c.maxParticles;
    ps->main.startLifetime = 5;
    ps->emission.rateOverTime = 0;
    ps->Emit(10);
    engine.Frame(DT);
    // Copied before capturing is switched off, so the text is at hand for the check below.
    const std::string log = Log::Captured();
    Log::Capture(false);
    EXPECT_EQ(ps->main.maxParticles, c.heldAt);
    // Held at 0, the burst of 10 leaves nothing; with the upper bound the 10 particles fit.
    EXPECT_EQ(ps->ParticleCount(), std::min(10, c.heldAt));
    // The report must quote the value that was set, not the one it is held at.
    EXPECT_NE(log.find("main.maxParticles is " + std::to_string(c.maxParticles)), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace grondel
