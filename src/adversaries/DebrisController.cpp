#include "adversaries/DebrisController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/WorldSpeed.h"

namespace grondel {

void DebrisController::Describe(TypeBuilder<DebrisController>& /*t*/) {}
GRONDEL_REGISTER_COMPONENT(DebrisController);

void DebrisController::AddPhysics() {
  GetEntity().AddComponent<BoxCollider>();
  rb = GetEntity().AddComponent<Rigidbody>();
  rb->freezeRotation = true;
  rb->interpolate = true;
}

void DebrisController::SetPieceSize(Vec2 size) {
  auto* box = GetComponent<BoxCollider>();
  if (!box) return;
  box->size = size;
  box->offset = size * 0.5f;
}

void DebrisController::Push(Vec2 force) {
  if (rb) rb->AddForce(force);
}

void DebrisController::SetupDebris(bool isStatic) {
  staticDebris = isStatic;
  rb = GetComponent<Rigidbody>();
  moveWithGround = false;
  if (!rb) return;
  rb->SetSimulated(true);
  rb->SetVelocity({0.0f, 0.0f});
}

void DebrisController::OnCollisionEnter(const Collision& /*collision*/) {
  if (moveWithGround || !rb) return;
  // Landed before leaving the simulation: the cleaner hears of the collider's exit inside SetSimulated and
  // must find the piece landed, or it would recycle it as one still flying.
  moveWithGround = true;
  rb->SetSimulated(false);
}

void DebrisController::FrameStep() {
  if (staticDebris || !moveWithGround) return;
  Entity& e = GetEntity();
  Vec3 p = e.Position();
  p.x -= WorldSpeed::Get() * Time::DeltaTime();
  if (cleanerLeftBoundary > p.x) {
    onRecycleDebrisEvent.Invoke(e);
    return;
  }
  e.SetPosition(p);
}

void DebrisController::RecycleDebris(float leftBoundary) {
  const bool flying = !moveWithGround;
  // The piece goes when the right edge of its collider passes the boundary: the boundary is moved left by
  // the distance from the piece's position to that edge.
  float reach = 0.0f;
  if (const auto* box = GetComponent<BoxCollider>()) reach = box->GetBounds().max.x - GetEntity().Position().x;
  cleanerLeftBoundary = leftBoundary - reach;
  if (flying) onRecycleDebrisEvent.Invoke(GetEntity());
}

std::shared_ptr<Sprite> DebrisController::CutSprite(const Sprite& source, Rect rect) {
  if (pieceSprite_) {
    pieceSprite_->Recut(source.GetTexture(), rect, {0.0f, 0.0f}, 1.0f);
  } else {
    pieceSprite_ = Sprite::Create(source.GetTexture(), rect, {0.0f, 0.0f}, 1.0f);
  }
  return pieceSprite_;
}

}  // namespace grondel
