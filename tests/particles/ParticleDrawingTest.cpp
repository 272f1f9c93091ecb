/*
 * Draws hand-placed particles without a window and reads single points of the picture back in
 * world coordinates. The systems are kept still and silent, so what is on screen follows from the
 * particles a test sets. Each test places particles, draws a frame and probes points just inside
 * and just outside the expected edges, which pins down position, size, rotation, tint, sprite area
 * and draw order. After a change of settings, Draw has to run again before the next probe.
 */
#include <gtest/gtest.h>

#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "render/HeadlessFrame.h"

namespace grondel {
namespace {

using testing::HeadlessFrame;
using testing::Near;
using testing::RED;
using testing::GREEN;
using testing::BLUE;
using testing::BLACK;

/// A system that neither emits nor moves its particles, so that a test places them itself.
ParticleSystem* AddStillSystem(HeadlessFrame& f, Vec3 position, ParticleSystem::SimulationSpace space) {
  Entity* e = f.engine->CreateEntity("Particles");
  e->SetLocalPosition(position);
  auto* ps = e->AddComponent<ParticleSystem>();
  ps->main.simulationSpace = space;
  ps->main.playOnAwake = false;
  // Also removes particles that are already live, so the test starts from an empty system.
  ps->Stop(true);
  ps->emission.enabled = false;
  return ps;
}

Particle At(Vec2 position, float size, Color colour, float rotation = 0.0f) {
  Particle p;
  p.position = Vec3(position);
  p.startSize = size;
  p.startColor = colour;
  p.rotation = rotation;
  // Equal lifetimes make the particle newborn, and 10 s keeps it alive over the few frames drawn.
  // One with no time remaining would be dropped when set.
  p.startLifetime = p.remainingLifetime = 10.0f;
  return p;
}

TEST(ParticleDrawing, ParticlesAreTintedSquaresAtTheirPlaceAndSize) {
  HeadlessFrame f;
  // Local particles sit relative to their entity; world ones where they are.
  ParticleSystem* local = AddStillSystem(f, {-10, 5, 0}, ParticleSystem::SimulationSpace::Local);
  // Same entity position as the local system, so an offset wrongly added to world particles would
  // show.
  ParticleSystem* world = AddStillSystem(f, {-10, 5, 0}, ParticleSystem::SimulationSpace::World);
  const Particle l[] = {At({0, 0}, 4, Color(1, 0, 0, 1)), At({20, 0}, 2, Color(0, 1, 0, 1))};
  // A 6 x 6 square turned by 45 degrees reaches 4.24 from its centre along the axes. The probe at
  // (13.5, -10.5) has offsets 3.5 + 0.5 = 4 and is inside; (12.5, -7.5) has 2.5 + 2.5 = 5 and is
  // outside, though the unturned square would cover it.
  const Particle w[] = {At({10, -10}, 6, Color(0, 0, 1, 1), 45.0f)};
  local->SetParticles(l);
  world->SetParticles(w);
  f.Draw();

  struct Probe {
    Vec2 world;
    Color32 expected;
  };
  const Probe probes[] = {
      {{-10.5f, 5.5f}, RED},    {{-8.5f, 3.5f}, RED},   {{-7.5f, 5.5f}, BLACK},  // 4 × 4 around (-10, 5)
      {{10.5f, 5.5f}, GREEN},   {{11.5f, 5.5f}, BLACK},                          // 2 × 2 around (10, 5)
      {{10.5f, -10.5f}, BLUE},  {{13.5f, -10.5f}, BLUE},                         // turned a quarter: a diamond
      {{12.5f, -7.5f}, BLACK},  {{0.5f, 0.5f}, BLACK},
  };
  for (const Probe& p : probes) {
    EXPECT_TRUE(Near(f.AtWorld(p.world.x, p.world.y), p.expected)) << "at " << p.world.x << ", " << p.world.y;
  }

  // Size over lifetime shrinks what is drawn, and the renderer switch hides it all.
  local->sizeOverLifetime = {true, 0.5f, 0.5f, 1.0f};
  // The curve is flat at 0.5, so the 4 x 4 square becomes 2 x 2 and spans x from -11 to -9: -10.5
  // stays red and -8.5 turns black.
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-10.5f, 5.5f), RED));
  EXPECT_TRUE(Near(f.AtWorld(-8.5f, 3.5f), BLACK));
  local->renderer.enabled = false;
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-10.5f, 5.5f), BLACK));
}

TEST(ParticleDrawing, ASpriteIsStretchedOverEachParticleAndTintedByIt) {
  HeadlessFrame f;
  auto texture = Texture::Create(4, 2, RED);  // a sheet: the right half is the particle's sprite
  texture->FillRect(2, 0, 1, 2, GREEN);
  texture->FillRect(3, 0, 1, 2, Color32{255, 255, 255, 255});
  texture->Apply();
  auto sprite = Sprite::Create(*texture, Rect{2, 0, 2, 2});
  ParticleSystem* ps = AddStillSystem(f, {0, 0, 0}, ParticleSystem::SimulationSpace::World);
  ps->renderer.sprite = sprite.get();
  // Each particle spans 8 units, so one texel column of the sprite covers 4. The tint multiplies:
  // green times blue is black, white times blue is blue.
  const Particle p[] = {At({0, 0}, 8, Color(1, 1, 1, 1)), At({-16, 0}, 8, Color(0, 0, 1, 1))};
  ps->SetParticles(p);
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-2.5f, 0.5f), GREEN)) << "left half of the sprite";
  EXPECT_TRUE(Near(f.AtWorld(2.5f, -0.5f), Color32{255, 255, 255, 255})) << "right half";
  EXPECT_TRUE(Near(f.AtWorld(-18.5f, 0.5f), BLACK)) << "green tinted blue";
  EXPECT_TRUE(Near(f.AtWorld(-13.5f, 0.5f), BLUE)) << "white tinted blue";
  EXPECT_TRUE(Near(f.AtWorld(5.5f, 0.5f), BLACK)) << "nothing of the red rest of the sheet";
}

TEST(ParticleDrawing, ParticlesTakeTheirPlaceInTheDrawOrder) {
  auto white = Texture::Create(1, 1, Color32{255, 255, 255, 255});
  auto backdrop = Sprite::Create(*white);
  // The backdrop keeps its default sorting order, and the particles go once below and once above
  // it, with a new frame for each.
  for (const int order : {-1, 1}) {
    HeadlessFrame f;
    Entity* e = f.engine->CreateEntity("Backdrop");
    e->SetLocalScale({20, 20, 1});
    e->AddComponent<SpriteRenderer>()->SetSprite(backdrop.get());
    ParticleSystem* ps = AddStillSystem(f, {0, 0, 0}, ParticleSystem::SimulationSpace::World);
    ps->sortingOrder = order;
    const Particle p[] = {At({0, 0}, 4, Color(1, 0, 0, 1))};
    ps->SetParticles(p);
    f.Draw();
    EXPECT_TRUE(Near(f.AtWorld(0.5f, 0.5f), order > 0 ? RED : Color32{255, 255, 255, 255})) << "order " << order;
  }
}

}  // namespace
}  // namespace grondel
