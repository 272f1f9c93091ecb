#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace grondel {

class Rigidbody;

/// One piece of a destroyed sprite. It flies as a physical body until its first contact (the ground,
/// the only thing the "Debris" layer collides with), then leaves the simulation and slides left with the
/// world, unless it came from a static destruction, until it is wholly past the cleaner's left edge; then it
/// asks to be recycled.
class DebrisController : public Component {
  GRONDEL_COMPONENT(DebrisController)
 public:
  /// Raised with the piece's entity when it is to go back to the pool.
  using OnRecycleDebrisEvent = Event<Entity&>;

  /// Where a piece that has never been told the cleaner's edge is recycled.
  static constexpr float DEFAULT_LEFT_BOUNDARY = -111.0f;

  /// Gives a new piece its box collider and its body: rotation frozen, interpolated, the platform's
  /// defaults otherwise.
  void AddPhysics();
  /// Readies the piece for a new flight: simulated, at rest, not landed.
  void SetupDebris(bool staticDebris);
  /// Sizes the collider to a piece of `size`, whose picture has its bottom-left corner at the piece's
  /// position; the collider covers the picture, so a landed piece lies on the ground and not half a piece
  /// above it.
  void SetPieceSize(Vec2 size);
  /// The piece's own sprite, cut anew from `source` at `rect` (made on the piece's first use, then only
  /// recut, so that breaking things allocates nothing once every piece has been used).
  std::shared_ptr<Sprite> CutSprite(const Sprite& source, Rect rect);
  /// Adds a force to the body for its next physics step; the piece must be active, or the force is lost.
  void Push(Vec2 force);
  /// The piece left the cleaner's volume: one still flying is recycled at once; in any case a landed
  /// piece is from now on recycled when its collider is wholly left of `leftBoundary`.
  void RecycleDebris(float leftBoundary);

  OnRecycleDebrisEvent::Id SubscribeOnRecycleDebris(OnRecycleDebrisEvent::Handler handler) {
    return onRecycleDebrisEvent.Subscribe(std::move(handler));
  }
  void SetOnRecycleDebrisEvent(OnRecycleDebrisEvent::Handler handler) { SubscribeOnRecycleDebris(std::move(handler)); }

  bool IsMovingWithGround() const { return moveWithGround; }
  float CleanerLeftBoundary() const { return cleanerLeftBoundary; }
  /// Whether the pool holds the piece (set and cleared by the pool).
  bool IsPooled() const { return pooled; }
  void SetPooled(bool value) { pooled = value; }

  void FrameStep() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  std::shared_ptr<Sprite> pieceSprite_;
  Rigidbody* rb = nullptr;
  bool moveWithGround = false;
  bool staticDebris = false;
  OnRecycleDebrisEvent onRecycleDebrisEvent;
  float cleanerLeftBoundary = DEFAULT_LEFT_BOUNDARY;
  bool pooled = false;
};

}  // namespace grondel
