#include <gtest/gtest.h>

#include "demo/AnimationDemo.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"

namespace grondel {
namespace {

// The demo scene as the program runs it: its creature hops at 0.35 s and then once a second, and each
// landing, an event of the hop clip, kicks up dust and gives the lamp its next colour.
TEST(AnimationDemo, LandingsFromTheHopClipDriveTheDustAndTheLamp) {
  Assets::Clear();
  Log::ResetOnceKeys();
  MakeAnimationDemoSprites();
  AnimationLibrary::LoadFile(DataPath("animation/AnimationDemo.json"));
  Engine engine;
  engine.Scenes().LoadNow("AnimationDemo");
  Entity* hopper = engine.Find("Hopper");
  ASSERT_NE(hopper, nullptr);
  auto* hops = hopper->GetComponent<DemoHopper>();
  auto* animator = hopper->GetComponent<Animator>();
  auto* dust = engine.Find("Dust")->GetComponent<ParticleSystem>();
  auto* lamp = engine.Find("Lamp")->GetComponent<SpriteRenderer>();
  auto* fire = engine.Find("Fire")->GetComponent<ParticleSystem>();
  ASSERT_TRUE(hops && animator && dust && lamp && fire);
  const Color unlit = lamp->color;

  struct Moment {
    int frame;          // after this many frames of 1/60 s
    const char* state;  // of the creature's animator
    int landings;
  };
  // A hop asked for in a frame (the 21st) starts in it; it lands 5/12 s later (frame 45) and ends after
  // 7/12 s (frame 55), to go back to Idle in the next frame. The next hop starts at frame 81.
  const Moment moments[] = {{20, "Idle", 0}, {25, "Hop", 0}, {43, "Hop", 0},  {48, "Hop", 1},
                            {58, "Idle", 1}, {85, "Hop", 1}, {120, "Idle", 2}};
  int frame = 0;
  for (const Moment& m : moments) {
    for (; frame < m.frame; ++frame) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(animator->CurrentStateName(), m.state) << "frame " << m.frame;
    EXPECT_EQ(hops->Landings(), m.landings) << "frame " << m.frame;
    if (m.landings == 0) {
      EXPECT_EQ(lamp->color, unlit);
      EXPECT_EQ(dust->ParticleCount(), 0);
    } else {
      EXPECT_EQ(lamp->color, hops->lampColors.at(static_cast<size_t>(m.landings - 1))) << "frame " << m.frame;
    }
  }
  EXPECT_TRUE(animator->HasTag("Idle"));
  EXPECT_EQ(dust->ParticleCount(), hops->dustCount) << "the first burst has died, the second lives";
  EXPECT_GT(fire->ParticleCount(), 50);
  Assets::Clear();
}

}  // namespace
}  // namespace grondel
