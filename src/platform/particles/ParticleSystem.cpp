#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/particles/WindZone.h"
#include "platform/particles/WindZoneRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"

namespace grondel {
namespace {

/// Salts that give each per-particle random setting its own value from the particle's seed.
enum Salt : uint32_t { VELOCITY_X = 1, VELOCITY_Y = 2, FORCE_X = 3, FORCE_Y = 4 };

/// Most particles a single burst or frame may emit; the buffer caps it anyway.
constexpr double MAX_RATE_DEBT = 1e6;

}  // namespace

// The limits on maxParticles are enforced again in EnsureBuffer, because code can set the field
// directly.
void ParticleSystem::MainModule::Describe(TypeBuilder<MainModule>& t) {
  t.Field("duration", &MainModule::duration)
      .Field("looping", &MainModule::looping)
      .Field("playOnAwake", &MainModule::playOnAwake)
      .Field("startLifetime", &MainModule::startLifetime)
      .Field("startSpeed", &MainModule::startSpeed)
      .Field("startSize", &MainModule::startSize)
      .Field("startSizeMultiplier", &MainModule::startSizeMultiplier)
      .Field("startRotation", &MainModule::startRotation)
      .Field("startColor", &MainModule::startColor)
      .Field("maxParticles", &MainModule::maxParticles, 0, MAX_PARTICLES)
      .Field("simulationSpace", &MainModule::simulationSpace)
      .Field("simulationSpeed", &MainModule::simulationSpeed);
}

void ParticleSystem::Burst::Describe(TypeBuilder<Burst>& t) {
  t.Field("time", &Burst::time).Field("count", &Burst::count, 0, MAX_PARTICLES);
}

// Only the rate has limits here. A negative multiplier is dealt with in Simulate, which takes a
// product below 0 as 0.
void ParticleSystem::EmissionModule::Describe(TypeBuilder<EmissionModule>& t) {
  t.Field("enabled", &EmissionModule::enabled)
      .Field("rateOverTime", &EmissionModule::rateOverTime, 0.0f, 1000000.0f)
      .Field("rateOverTimeMultiplier", &EmissionModule::rateOverTimeMultiplier)
      .Field("bursts", &EmissionModule::bursts);
}

void ParticleSystem::ShapeModule::Describe(TypeBuilder<ShapeModule>& t) {
  t.Field("enabled", &ShapeModule::enabled)
      .Field("radius", &ShapeModule::radius)
      .Field("radiusThickness", &ShapeModule::radiusThickness)
      .Field("arc", &ShapeModule::arc);
}

void ParticleSystem::SizeOverLifetimeModule::Describe(TypeBuilder<SizeOverLifetimeModule>& t) {
  t.Field("enabled", &SizeOverLifetimeModule::enabled)
      .Field("startSize", &SizeOverLifetimeModule::startSize)
      .Field("endSize", &SizeOverLifetimeModule::endSize)
      .Field("multiplier", &SizeOverLifetimeModule::multiplier);
}

void ParticleSystem::VelocityOverLifetimeModule::Describe(TypeBuilder<VelocityOverLifetimeModule>& t) {
  t.Field("enabled", &VelocityOverLifetimeModule::enabled)
      .Field("x", &VelocityOverLifetimeModule::x)
      .Field("y", &VelocityOverLifetimeModule::y)
      .Field("space", &VelocityOverLifetimeModule::space);
}

void ParticleSystem::ForceOverLifetimeModule::Describe(TypeBuilder<ForceOverLifetimeModule>& t) {
  t.Field("enabled", &ForceOverLifetimeModule::enabled)
      .Field("x", &ForceOverLifetimeModule::x)
      .Field("y", &ForceOverLifetimeModule::y)
      .Field("xMultiplier", &ForceOverLifetimeModule::xMultiplier)
      .Field("yMultiplier", &ForceOverLifetimeModule::yMultiplier)
      .Field("space", &ForceOverLifetimeModule::space);
}

void ParticleSystem::ExternalForcesModule::Describe(TypeBuilder<ExternalForcesModule>& t) {
  t.Field("enabled", &ExternalForcesModule::enabled).Field("multiplier", &ExternalForcesModule::multiplier);
}

void ParticleSystem::ColorOverLifetimeModule::Describe(TypeBuilder<ColorOverLifetimeModule>& t) {
  t.Field("enabled", &ColorOverLifetimeModule::enabled)
      .Field("start", &ColorOverLifetimeModule::start)
      .Field("end", &ColorOverLifetimeModule::end);
}

void ParticleSystem::RendererModule::Describe(TypeBuilder<RendererModule>& t) {
  t.Field("enabled", &RendererModule::enabled).Field("sprite", &RendererModule::sprite);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Base<Renderer>();
  t.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
      .Field("forceOverLifetime", &ParticleSystem::forceOverLifetime)
      .Field("externalForces", &ParticleSystem::externalForces)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("renderer", &ParticleSystem::renderer);
  t.Operation("Play", &ParticleSystem::Play).Operation("Clear", &ParticleSystem::Clear);
  t.RunState(&ParticleSystem::run_);
}
GRONDEL_REGISTER_COMPONENT(ParticleSystem);

// --- life --------------------------------------------------------------------------------------------

void ParticleSystem::OnCreate() {
  Renderer::OnCreate();
  // Its own generator, seeded from the shared one, so that particles draw nothing from the game's sequence
  // after creation.
  random_ = static_cast<uint32_t>(Random::Range(1, INT_MAX));
  // Has to come before the draw buffers, which are sized from particles_.
  EnsureBuffer();
  // The draw buffers too: made now, not at the first frame the system shows in the middle of play.
  EnsureDrawBuffers();
}

void ParticleSystem::OnReuse() {
  Renderer::OnReuse();
  // The seed is at least 1 because the xorshift in RandomValue never leaves 0 once its state is 0.
  random_ = static_cast<uint32_t>(Random::Range(1, INT_MAX));
  Stop(true);
}

void ParticleSystem::OnActivate() {
  if (!main.playOnAwake) return;
  // Particles left from before a deactivation would reappear frozen where they were.
  Clear();
  run_.playing = false;
  Play();
}

// A simulationSpeed of 0 freezes the particles, since Simulate returns early when no time passes.
void ParticleSystem::FrameStep() { Simulate(Time::DeltaTime() * main.simulationSpeed); }

void ParticleSystem::EnsureBuffer() {
  if (main.maxParticles < 0 || main.maxParticles > MAX_PARTICLES) {
    Log::ErrorOnce("particles.max." + GetEntity().Name(), "particle system of entity \"", GetEntity().Name(),
                   "\": main.maxParticles is ", main.maxParticles, "; it must lie between 0 and ", MAX_PARTICLES,
                   ", so it is held there");
    main.maxParticles = std::clamp(main.maxParticles, 0, MAX_PARTICLES);
  }
  const size_t capacity = static_cast<size_t>(main.maxParticles);
  if (particles_.size() == capacity) return;
  particles_.resize(capacity);
  particles_.shrink_to_fit();
  run_.count = std::min(run_.count, static_cast<int>(capacity));
}

// --- control -----------------------------------------------------------------------------------------

void ParticleSystem::Play() {
  if (run_.playing && run_.emitting) return;
  run_.playing = true;
  run_.emitting = true;
  run_.cycleTime = 0.0;
  run_.cycleStart = true;
  run_.emitDebt = 0.0;
}

void ParticleSystem::Stop(bool clear) {
  run_.playing = false;
  run_.emitting = false;
  run_.emitDebt = 0.0;
  if (clear) Clear();
}

void ParticleSystem::Clear() { run_.count = 0; }

// Works whether or not the system is playing, and leaves the cycle and the emission debt alone.
void ParticleSystem::Emit(int count) {
  EnsureBuffer();
  EmitMany(count, EntityToWorld());
}

void ParticleSystem::EmitMany(int count, const Affine& toWorld) {
  for (int i = 0; i < count && run_.count < static_cast<int>(particles_.size()); ++i) EmitOne(toWorld);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const int n = std::min(run_.count, static_cast<int>(out.size()));
  std::copy_n(particles_.begin(), n, out.begin());
  return n;
}

void ParticleSystem::SetParticles(std::span<const Particle> in) {
  EnsureBuffer();
  run_.count = 0;
  for (const Particle& p : in) {
    if (run_.count >= static_cast<int>(particles_.size())) break;
    if (p.remainingLifetime > 0.0f) particles_[run_.count++] = p;
  }
}

// --- per particle ------------------------------------------------------------------------------------

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.startSize;
  // With a curve from 1 to 0, a multiplier of 1 and a startSize of 2, the size halfway through
  // life is 2 * 0.5 = 1.
  const float curve = math::LerpUnclamped(sizeOverLifetime.startSize, sizeOverLifetime.endSize, p.NormalizedAge());
  return p.startSize * curve * sizeOverLifetime.multiplier;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.startColor;
  return p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, p.NormalizedAge());
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == SimulationSpace::World) return p.position;
  const Vec2 xy = EntityToWorld().Point(p.position.XY());
  // The entity's z is only added; its scale and rotation act on x and y alone.
  return {xy, GetEntity().Position().z + p.position.z};
}

// Finds the transform by mapping the origin and the two unit points. An unrotated entity at (3, 1)
// with scale 2 gives the axes (2, 0) and (0, 2) and the offset (3, 1).
ParticleSystem::Affine ParticleSystem::EntityToWorld() const {
  const Entity& e = GetEntity();
  const Vec2 origin = e.TransformPoint({0, 0, 0}).XY();
  const Vec2 ex = e.TransformPoint({1, 0, 0}).XY() - origin;
  const Vec2 ey = e.TransformPoint({0, 1, 0}).XY() - origin;
  return {ex.x, ex.y, ey.x, ey.y, origin};
}

// For scale 2 and offset (3, 1) the determinant is 4, the axes become 0.5 long and the offset
// (-1.5, -0.5), so world (5, 1) maps back to (1, 0).
ParticleSystem::Affine ParticleSystem::Affine::Inverse() const {
  const float det = a * d - b * c;
  // A zero scale squashes everything to a point; nothing maps back, so keep the vectors as they are.
  if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -t};
  const float inv = 1.0f / det;
  Affine r{d * inv, -b * inv, -c * inv, a * inv, {}};
  // The old offset has to map back to the origin, so the new offset is its transformed value
  // negated.
  const Vec2 back = r.Vector(t);
  r.t = -back;
  return r;
}

float ParticleSystem::RandomValue() {
  // xorshift32: plenty for scattering particles, and it never allocates or locks.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // Keeps the upper 24 bits, which a float holds exactly, and divides by the largest 24-bit
  // number. The result runs from 0 to 1, both included.
  return static_cast<float>(random_ >> 8) * (1.0f / 16777215.0f);
}

// A hash without state: the same seed and salt give the same value at each step, so a particle
// keeps its own force and velocity for life without storing them. Different salts keep x and y
// from sharing one value.
float ParticleSystem::ParticleValue(uint32_t seed, uint32_t salt) {
  uint32_t h = seed ^ (salt * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

void ParticleSystem::EmitOne(const Affine& toWorld) {
  Particle& p = particles_[run_.count++];
  Vec2 direction;
  Vec2 point;
  const float u = RandomValue();
  if (shape.enabled) {
    const float angle = u * shape.arc * math::DEG2RAD;
    direction = {std::cos(angle), std::sin(angle)};
    // Uniform over the ring's area: from the rim inwards by the thickness.
    const float inner = math::Clamp01(1.0f - shape.radiusThickness);
    const float r = shape.radius * std::sqrt(math::LerpUnclamped(inner * inner, 1.0f, RandomValue()));
    point = direction * r;
  } else {
    const float angle = u * 2.0f * math::PI;
    direction = {std::cos(angle), std::sin(angle)};
  }
  const float speed = main.startSpeed.At(RandomValue());
  if (main.simulationSpace == SimulationSpace::World) {
    p.position = Vec3(toWorld.Point(point), GetEntity().Position().z);
    p.velocity = Vec3(toWorld.Vector(direction).Normalized() * speed);
  } else {
    p.position = Vec3(point);
    p.velocity = Vec3(direction * speed);
  }
  p.startLifetime = std::max(1e-3f, main.startLifetime.At(RandomValue()));
  p.remainingLifetime = p.startLifetime;
  p.startSize = main.startSize.At(RandomValue()) * main.startSizeMultiplier;
  p.startColor = main.startColor;
  p.rotation = main.startRotation.At(RandomValue());
  RandomValue();
  p.randomSeed = random_;
}

// --- simulation --------------------------------------------------------------------------------------

void ParticleSystem::ApplyWind(float dt, const Affine& toWorld, const Affine& toLocal) {
  if (!externalForces.enabled || externalForces.multiplier == 0.0f) return;
  const WindZoneRegistry* registry = GetEntity().GetEngine().GetSystem<WindZoneRegistry>();
  if (!registry || registry->Zones().empty()) return;
  const bool local = main.simulationSpace == SimulationSpace::Local;
  const float k = externalForces.multiplier * dt;
  for (int i = 0; i < run_.count; ++i) {
    Particle& p = particles_[i];
    const Vec2 world = local ? toWorld.Point(p.position.XY()) : p.position.XY();
    Vec2 a;
    for (const WindZone* zone : registry->Zones()) {
      a += zone->AccelerationAt(world);
      if (zone->windTurbulence != 0.0f) {
        a += Vec2(RandomValue() * 2.0f - 1.0f, RandomValue() * 2.0f - 1.0f) * zone->windTurbulence;
      }
    }
    if (local) a = toLocal.Vector(a);
    p.velocity += Vec3(a * k);
  }
}

void ParticleSystem::Simulate(float deltaTime) {
  EnsureBuffer();
  if (!(deltaTime > 0.0f)) return;
  const float dt = deltaTime;
  const Affine toWorld = EntityToWorld();
  const Affine toLocal = toWorld.Inverse();
  const bool worldSim = main.simulationSpace == SimulationSpace::World;

  // Age, and let the dead go (the last one takes the place of each).
  for (int i = 0; i < run_.count;) {
    Particle& p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) {
      p = particles_[--run_.count];
      continue;
    }
    ++i;
  }

  // A setting in another space than the simulation's goes through the entity's transform.
  const auto toSimulation = [&](Vec2 v, SimulationSpace space) {
    if (space == main.simulationSpace) return v;
    return worldSim ? toWorld.Vector(v) : toLocal.Vector(v);
  };

  if (forceOverLifetime.enabled) {
    const auto& f = forceOverLifetime;
    for (int i = 0; i < run_.count; ++i) {
      Particle& p = particles_[i];
      const Vec2 force{f.x.At(ParticleValue(p.randomSeed, FORCE_X)) * f.xMultiplier,
                       f.y.At(ParticleValue(p.randomSeed, FORCE_Y)) * f.yMultiplier};
      p.velocity += Vec3(toSimulation(force, f.space) * dt);
    }
  }
  ApplyWind(dt, toWorld, toLocal);

  const auto& v = velocityOverLifetime;
  for (int i = 0; i < run_.count; ++i) {
    Particle& p = particles_[i];
    Vec3 move = p.velocity;
    if (v.enabled) {
      const Vec2 extra{v.x.At(ParticleValue(p.randomSeed, VELOCITY_X)), v.y.At(ParticleValue(p.randomSeed, VELOCITY_Y))};
      move += Vec3(toSimulation(extra, v.space));
    }
    p.position += move * dt;
  }

  // A one-shot system is done once its cycle is over and its last particle has died.
  if (run_.playing && !run_.emitting && run_.count == 0) run_.playing = false;
  if (!run_.playing || !run_.emitting) return;
  if (!emission.enabled) run_.emitDebt = 0.0;
  const double duration = std::max(1e-3f, main.duration);
  double remaining = dt;
  // Walks the cycle, wrapping into the next one for a looping system, so that bursts and the rate follow
  // the cycle's time.
  for (int wraps = 0; remaining > 0.0 && run_.emitting && wraps < 4; ++wraps) {
    const double from = run_.cycleTime;
    const double step = std::min(remaining, duration - from);
    const double to = from + step;
    if (emission.enabled) {
      for (const Burst& b : emission.bursts) {
        const bool inWindow = (run_.cycleStart ? b.time >= from : b.time > from) && b.time <= to && b.time < duration;
        if (inWindow) EmitMany(b.count, toWorld);
      }
      const double rate = std::max(0.0f, emission.rateOverTime * emission.rateOverTimeMultiplier);
      run_.emitDebt = std::min(MAX_RATE_DEBT, run_.emitDebt + rate * step);
      // The small slack keeps a sum of frame times from owing 0.99999 of a particle.
      const int owed = static_cast<int>(std::floor(run_.emitDebt + 1e-6));
      run_.emitDebt = std::max(0.0, run_.emitDebt - owed);
      EmitMany(owed, toWorld);
    }
    run_.cycleStart = false;
    run_.cycleTime = to;
    remaining -= step;
    if (run_.cycleTime >= duration - 1e-9) {
      if (main.looping) {
        run_.cycleTime = 0.0;
        run_.cycleStart = true;
      } else {
        run_.emitting = false;
      }
    }
  }
}

}  // namespace grondel

// --- drawing -----------------------------------------------------------------------------------------

namespace grondel {

const Shader& ParticleSystem::DefaultShader() const {
  return renderer.sprite ? Shader::DefaultSprite() : Shader::DefaultMesh();
}

Bounds ParticleSystem::GetBounds() const {
  const Vec3 origin = GetEntity().Position();
  if (run_.count == 0) return {origin, {}};
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (int i = 0; i < run_.count; ++i) {
    const Particle& p = particles_[i];
    const Vec2 at = WorldPosition(p).XY();
    const float half = std::fabs(CurrentSize(p)) * 0.7072f;  // the corner of a turned square
    lo = {std::min(lo.x, at.x - half), std::min(lo.y, at.y - half)};
    hi = {std::max(hi.x, at.x + half), std::max(hi.y, at.y + half)};
  }
  return {Vec3((lo + hi) * 0.5f, origin.z), Vec3((hi - lo) * 0.5f, 0.0f)};
}

void ParticleSystem::EnsureDrawBuffers() {
  const size_t capacity = particles_.size();
  // The arrays change size together, so checking one is enough. Render can call this each frame at
  // little cost.
  if (corners_.size() == capacity * 4) return;
  corners_.assign(capacity * 4, Vec3());
  uvs_.assign(capacity * 4, Vec2());
  colors_.assign(capacity * 4, Color());
  indices_.resize(capacity * 6);
  for (size_t i = 0; i < capacity; ++i) {
    const int v = static_cast<int>(i * 4);
    // Two triangles share the diagonal from corner 0 to corner 2. Particle 1 starts at vertex 4
    // and gets 4, 5, 6, 4, 6, 7. The pattern never depends on the particles, so Render only picks
    // how much of it to use.
    const int quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(i * 6));
  }
  // Giving the mesh every array at full length once makes it keep that much room, so that the shorter
  // arrays of later frames reuse it.
  mesh_.MarkDynamic();
  mesh_.SetVertices(corners_);
  mesh_.SetUVs(uvs_);
  mesh_.SetColors(colors_);
  mesh_.SetTriangles(indices_);
}

const Material* ParticleSystem::DrawMaterial() {
  if (!renderer.sprite) return material;
  Texture* texture = &renderer.sprite->GetTexture();
  // A material that already shows the sprite's texture is used directly, without a copy.
  if (material && material->MainTexture() == texture) return material;
  // Setting the texture on the material itself would change it for its other users, so a private
  // copy is kept. It is made again only when the source material or the texture is a different
  // object.
  if (!spriteMaterial_ || spriteMaterialSource_ != material || spriteMaterialTexture_ != texture) {
    spriteMaterial_ = material ? Material::Copy(*material) : Material::Create(&Shader::DefaultSprite());
    spriteMaterial_->SetMainTexture(texture);
    spriteMaterialSource_ = material;
    spriteMaterialTexture_ = texture;
  }
  // The copy follows the main colour of the material it stands for.
  if (material) spriteMaterial_->SetMainColor(material->GetMainColor());
  return spriteMaterial_.get();
}

void ParticleSystem::Render(RenderContext& context) {
  if (!renderer.enabled || run_.count == 0) return;
  EnsureDrawBuffers();

  // The sprite's rectangle in texture coordinates (v grows upwards like the texels' y).
  Vec2 uvLo{0, 0}, uvHi{1, 1};
  if (const Sprite* sprite = renderer.sprite) {
    const Rect r = sprite->TextureRect();
    const float tw = static_cast<float>(std::max(1, sprite->GetTexture().Width()));
    const float th = static_cast<float>(std::max(1, sprite->GetTexture().Height()));
    uvLo = {r.x / tw, r.y / th};
    uvHi = {(r.x + r.width) / tw, (r.y + r.height) / th};
  }

  const bool local = main.simulationSpace == SimulationSpace::Local;
  const Affine toWorld = EntityToWorld();
  const float z = GetEntity().Position().z;
  int quads = 0;
  for (int i = 0; i < run_.count; ++i) {
    const Particle& p = particles_[i];
    const Color colour = CurrentColor(p);
    const float half = CurrentSize(p) * 0.5f;
    if (colour.a <= 0.0f || half <= 0.0f) continue;
    const Vec2 centre = local ? toWorld.Point(p.position.XY()) : p.position.XY();
    Vec2 ex{half, 0.0f}, ey{0.0f, half};
    if (p.rotation != 0.0f) {
      const float a = p.rotation * math::DEG2RAD;
      const float c = std::cos(a), s = std::sin(a);
      ex = {half * c, half * s};
      ey = {-half * s, half * c};
    }
    const size_t v = static_cast<size_t>(quads) * 4;
    corners_[v + 0] = Vec3(centre - ex - ey, z);
    corners_[v + 1] = Vec3(centre + ex - ey, z);
    corners_[v + 2] = Vec3(centre + ex + ey, z);
    corners_[v + 3] = Vec3(centre - ex + ey, z);
    uvs_[v + 0] = uvLo;
    uvs_[v + 1] = {uvHi.x, uvLo.y};
    uvs_[v + 2] = uvHi;
    uvs_[v + 3] = {uvLo.x, uvHi.y};
    colors_[v + 0] = colors_[v + 1] = colors_[v + 2] = colors_[v + 3] = colour;
    ++quads;
  }
  if (quads == 0) return;
  const size_t vertices = static_cast<size_t>(quads) * 4;
  mesh_.SetVertices(std::span<const Vec3>(corners_.data(), vertices));
  mesh_.SetUVs(std::span<const Vec2>(uvs_.data(), vertices));
  mesh_.SetColors(std::span<const Color>(colors_.data(), vertices));
  mesh_.SetTriangles(std::span<const int>(indices_.data(), static_cast<size_t>(quads) * 6));
  context.DrawMesh(mesh_, Transform2D{}, DrawMaterial(), Color::White(), &DefaultShader());
}

}  // namespace grondel
