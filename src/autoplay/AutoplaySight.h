#pragma once

#include <array>
#include <cstddef>

namespace grondel {

/// What the automatic player saw in one frame: the hero and the things ahead of him on the screen, the
/// way a player reads them from the picture. A fixed-size record, so that the player keeps a ring of
/// them (to act on what was seen a reaction time ago) without allocating. World units; x grows to the
/// right, y upwards.
struct AutoplaySight {
  enum class Kind { Enemy, Obstacle, Bonus, Pit };

  /// Something on the screen. Pits are a stretch of missing ground: `top` is the ground line.
  struct Thing {
    Kind kind = Kind::Obstacle;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    /// Its own horizontal speed on the screen (the world's scrolling included), units per second.
    float velocityX = 0.0f;
    /// What the player knows of it from its look: whether a ground attack or an air attack breaks it.
    bool breaksOnGround = true;
    bool breaksInAir = true;
  };

  static constexpr size_t MAX_THINGS = 24;

  /// Unscaled seconds since the autoplayer began: reaction times are a player's, not the game's.
  double time = 0.0;
  /// The hero is running: the rest is meaningful only then.
  bool running = false;
  /// The hero: his x, the height of his feet, his vertical speed, and what he can do (the skills the
  /// player bought, and whether he stands or is in the air with his double jump left).
  float heroX = 0.0f;
  float heroFeet = 0.0f;
  float heroVelocityY = 0.0f;
  bool grounded = true;
  bool doubleJumpLeft = false;
  bool canJump = false;
  bool canDoubleJump = false;
  bool canJumpAttack = false;
  /// The top of the ground the hero runs on.
  float groundLine = 0.0f;
  /// The world's speed, units per second leftwards, and gravity's pull (positive).
  float worldSpeed = 0.0f;
  float gravity = 300.0f;
  /// Upward speed a jump and a double jump give.
  float jumpSpeed = 0.0f;
  float doubleJumpSpeed = 0.0f;
  /// How far in front of the hero's centre the weapon reaches in a ground attack (the smallest of the
  /// attacks he may draw) and for how long an attack stays out.
  float attackReach = 0.0f;
  float attackDuration = 0.0f;
  /// The right edge of the screen in world units: nothing beyond it is seen.
  float screenRight = 0.0f;

  std::array<Thing, MAX_THINGS> things{};
  size_t thingCount = 0;

  /// Adds a thing; once the record is full the farthest ones are dropped (they matter last).
  void Add(const Thing& thing);
  void Clear() { thingCount = 0; }
};

}  // namespace grondel
