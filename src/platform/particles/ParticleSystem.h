#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <memory>

#include "platform/core/Math.h"
#include "platform/data/FieldCodec.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleRange.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace grondel {

class Material;
class Sprite;

/// Emits, moves and draws many small sprites or quads. The settings are grouped as designer data:
/// {"ParticleSystem": {"main": {...}, "emission": {...}, "shape": {...}, "sizeOverLifetime": {...}, ...}},
/// beside the renderer's "sortingOrder" and "material". It draws itself like any renderer: all its particles
/// in one mesh of tinted squares, in the draw order of its sorting order and its entity's depth.
/// The particle buffer holds main.maxParticles and is allocated once (again only when that count changes);
/// so are the drawing buffers.
class ParticleSystem : public Renderer {
  GRONDEL_COMPONENT(ParticleSystem)
 public:
  /// The most particles one system may hold; a larger maximum in designer data is reported and held here.
  static constexpr int MAX_PARTICLES = 100000;

  enum class SimulationSpace { Local, World };
  friend constexpr auto EnumNames(SimulationSpace*) {
    return std::array{EnumName<SimulationSpace>{"Local", SimulationSpace::Local},
                      EnumName<SimulationSpace>{"World", SimulationSpace::World}};
  }

  struct MainModule {
    GRONDEL_RECORD(MainModule)
    /// Seconds of one emission cycle (bursts are timed in it).
    float duration = 5.0f;
    /// Starts a new cycle after each; otherwise emission stops after one.
    bool looping = true;
    /// Plays when the component becomes active.
    bool playOnAwake = true;
    /// Seconds.
    ParticleRange startLifetime{5.0f};
    /// World units per second, away from the shape's centre.
    ParticleRange startSpeed{5.0f};
    /// World units.
    ParticleRange startSize{1.0f};
    float startSizeMultiplier = 1.0f;
    /// Degrees.
    ParticleRange startRotation{0.0f};
    Color startColor;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// Multiplies the scaled frame time of this system.
    float simulationSpeed = 1.0f;
  };

  struct Burst {
    GRONDEL_RECORD(Burst)
    /// Seconds from the start of each cycle.
    float time = 0.0f;
    int count = 30;
  };

  struct EmissionModule {
    GRONDEL_RECORD(EmissionModule)
    bool enabled = true;
    /// Particles per second, times the multiplier.
    float rateOverTime = 10.0f;
    float rateOverTimeMultiplier = 1.0f;
    std::vector<Burst> bursts;
  };

  /// A circle (or arc of one) around the entity's position; particles leave it outwards.
  struct ShapeModule {
    GRONDEL_RECORD(ShapeModule)
    bool enabled = true;
    /// World units.
    float radius = 1.0f;
    /// The part of the radius that emits, from the rim inwards: 0 on the rim only, 1 the whole disc.
    float radiusThickness = 1.0f;
    /// Degrees of the circle that emit, counter-clockwise from the entity's x axis.
    float arc = 360.0f;
  };

  /// Size at each moment of a particle's life: a straight curve from `startSize` (birth) to `endSize` (death),
  /// both factors of the particle's start size, times the multiplier.
  struct SizeOverLifetimeModule {
    GRONDEL_RECORD(SizeOverLifetimeModule)
    bool enabled = false;
    float startSize = 1.0f;
    float endSize = 0.0f;
    float multiplier = 1.0f;
  };

  /// A velocity added to every particle's own, each axis a constant or a random constant per particle.
  struct VelocityOverLifetimeModule {
    GRONDEL_RECORD(VelocityOverLifetimeModule)
    bool enabled = false;
    ParticleRange x{0.0f};
    ParticleRange y{0.0f};
    SimulationSpace space = SimulationSpace::Local;
  };

  /// An acceleration of every particle, in world units per second squared (each axis times its multiplier).
  struct ForceOverLifetimeModule {
    GRONDEL_RECORD(ForceOverLifetimeModule)
    bool enabled = false;
    ParticleRange x{0.0f};
    ParticleRange y{0.0f};
    float xMultiplier = 1.0f;
    float yMultiplier = 1.0f;
    SimulationSpace space = SimulationSpace::Local;
  };

  /// How strongly wind zones push the particles.
  struct ExternalForcesModule {
    GRONDEL_RECORD(ExternalForcesModule)
    bool enabled = true;
    float multiplier = 1.0f;
  };

  /// Tint at each moment of a particle's life, from `start` to `end`, times its start colour.
  struct ColorOverLifetimeModule {
    GRONDEL_RECORD(ColorOverLifetimeModule)
    bool enabled = false;
    Color start;
    Color end{1.0f, 1.0f, 1.0f, 0.0f};
  };

  /// How the particles look. Their order among the scene's sprites is the renderer's sortingOrder.
  struct RendererModule {
    GRONDEL_RECORD(RendererModule)
    bool enabled = true;
    /// Drawn stretched over each particle's square, tinted by the particle's colour; without a sprite,
    /// a plain square of that colour.
    Sprite* sprite = nullptr;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  VelocityOverLifetimeModule velocityOverLifetime;
  ForceOverLifetimeModule forceOverLifetime;
  ExternalForcesModule externalForces;
  ColorOverLifetimeModule colorOverLifetime;
  RendererModule renderer;

  /// Starts emitting from the beginning of a cycle (or goes on when it already plays).
  void Play();
  /// Stops emitting; the live particles live on unless `clear`.
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear();
  /// Emits `count` particles at once (also when stopped), up to the maximum count.
  void Emit(int count);
  bool IsPlaying() const { return run_.playing; }
  /// Playing, and inside a cycle (a one-shot system stops emitting after its duration).
  bool IsEmitting() const { return run_.playing && run_.emitting; }
  /// Playing or still showing particles.
  bool IsAlive() const { return run_.playing || run_.count > 0; }
  int ParticleCount() const { return run_.count; }

  /// Copies up to `out.size()` live particles into `out`; returns how many.
  int GetParticles(std::span<Particle> out) const;
  /// Replaces the live particles by `particles` (up to the maximum count); those with no lifetime left die.
  void SetParticles(std::span<const Particle> particles);

  /// The particle's size and colour now, after the over-lifetime settings.
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;
  /// The particle's position in the world.
  Vec3 WorldPosition(const Particle& p) const;

  /// Advances by `deltaTime` seconds of simulation (the frame step uses the scaled frame time times the
  /// simulation speed).
  void Simulate(float deltaTime);

  void OnCreate() override;
  void OnActivate() override;
  /// No particles left, a new generator seed drawn as at creation; OnActivate plays it again.
  void OnReuse() override;
  void FrameStep() override;

  const Shader& DefaultShader() const override;
  /// The world box around the live particles.
  Bounds GetBounds() const override;
  void Render(RenderContext& context) override;

 private:
  /// A 2D affine map of the entity's world transform, taken once a frame.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
    Vec2 t;
    Vec2 Point(Vec2 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y}; }
    Vec2 Vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine Inverse() const;
  };

  void EnsureBuffer();
  void EmitMany(int count, const Affine& toWorld);
  void EmitOne(const Affine& toWorld);
  void ApplyWind(float dt, const Affine& toWorld, const Affine& toLocal);
  Affine EntityToWorld() const;
  float RandomValue();
  /// A value in [0, 1] fixed for the particle and the setting `salt`.
  static float ParticleValue(uint32_t seed, uint32_t salt);

  /// The material the particles are drawn with: the renderer's own, or a copy of it that samples the
  /// sprite's texture (made again only when the material or the sprite's texture changes).
  const Material* DrawMaterial();
  void EnsureDrawBuffers();

  std::vector<Particle> particles_;
  // Drawing: four corners per particle, sized for the maximum count.
  Mesh mesh_;
  std::vector<Vec3> corners_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<int> indices_;
  std::shared_ptr<Material> spriteMaterial_;
  const Material* spriteMaterialSource_ = nullptr;
  const Texture* spriteMaterialTexture_ = nullptr;
  /// The particles' buffers above are capacity; what plays is here (the first `count` particles live).
  struct RunState {
    int count = 0;
    bool playing = false;
    bool emitting = false;
    double cycleTime = 0.0;
    /// Fractions of particles owed by the emission rate.
    double emitDebt = 0.0;
    /// The first frame of a cycle includes bursts at its very start.
    bool cycleStart = true;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
  uint32_t random_ = 1;
};

}  // namespace grondel
