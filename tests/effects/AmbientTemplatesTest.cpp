// The environments' decorations as the designer made them: a gust really fans each fire, and each turning
// decoration turns its widest part, which the background measures to know when it has left the screen.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "effects/Rotator.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace grondel::testing {
namespace {

constexpr float DT = 1.0f / 128.0f;

/// The mean speed of the fire's live particles.
float MeanSpeed(const ParticleSystem& fire) {
  std::array<Particle, 256> buffer;
  const int n = fire.GetParticles(buffer);
  if (n == 0) return 0.0f;
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) sum += Vec2(buffer[i].velocity.x, buffer[i].velocity.y).Magnitude();
  return sum / static_cast<float>(n);
}

TEST(AmbientTemplates, TheGustFansEveryFire) {
  for (const char* name : {"World/Ambient/Brazier", "World/Ambient/Torch"}) {
    SCOPED_TRACE(name);
    Engine engine;
    Entity* fire = Clone(TemplateLibrary::Get(name), Vec3(0.0f, -29.0f, 7.0f), nullptr);
    ParticleSystem* flame = fire->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(flame, nullptr);
    const double start = Time::Now();
    const auto runTo = [&](double s) {
      while (Time::Now() - start < s - 1e-6) engine.Frame(DT);
    };
    // The end of the weak phase, then the end of the gust.
    runTo(0.95);
    const float weak = MeanSpeed(*flame);
    ASSERT_GT(flame->ParticleCount(), 5);
    runTo(1.28);
    const float gust = MeanSpeed(*flame);
    EXPECT_GT(gust, weak + 1.5f) << "weak " << weak << ", gust " << gust;
    // And the flame calms down again after it.
    runTo(2.25);
    EXPECT_LT(MeanSpeed(*flame), gust - 1.0f);
  }
}

TEST(AmbientTemplates, TheTurningPartIsTheWidestAndTurnsTheWayItShould) {
  const struct {
    const char* name;
    bool counterClockwise;
  } cases[] = {{"World/Ambient/Windmill", true}, {"World/Ambient/BannerWheel", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Entity* object = Clone(TemplateLibrary::Get(c.name), Vec3(0.0f, -20.0f, 15.0f), nullptr);
    Renderer* first = object->GetComponentInChildren<Renderer>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetEntity().GetComponent<Rotator>(), nullptr) << "the first renderer is the turning one";
    std::vector<Renderer*> all;
    object->GetComponentsInChildren(all);
    for (const Renderer* r : all) EXPECT_LE(r->GetBounds().extents.x, first->GetBounds().extents.x);
    const float before = first->GetEntity().LocalRotation();
    for (int i = 0; i < 32; ++i) engine.Frame(DT);
    const float turned = first->GetEntity().LocalRotation() - before;
    EXPECT_GT(std::fabs(turned), 1.0f);
    EXPECT_EQ(turned > 0.0f, c.counterClockwise);
  }
}

}  // namespace
}  // namespace grondel::testing
