/*
 * Turns orders with a delay into named calls on the eye itself, which then act on its entity and
 * animator. A show sets the position, switches the entity on and starts the animation, while
 * opening, closing and moving merely fire animator triggers. FrameStep drifts the eye left until
 * the next show puts it back.
 */
#include "effects/FuryEye.h"

#include "platform/animation/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"

namespace grondel {
namespace {

constexpr int SHOW_STATE = Animator::StringToHash("Show");
constexpr int OPEN_TRIGGER = Animator::StringToHash("Open");
constexpr int CLOSE_TRIGGER = Animator::StringToHash("Close");
constexpr int MOVE_TRIGGER = Animator::StringToHash("Move");

}  // namespace

void FuryEye::Describe(TypeBuilder<FuryEye>& t) {
  t.Field("speed", &FuryEye::speed)
      .Field("speedVariation", &FuryEye::speedVariation)
      .Field("effectiveSpeed", &FuryEye::effectiveSpeed)
      .Field("hasBasePosition", &FuryEye::hasBasePosition)
      .Field("basePosition", &FuryEye::basePosition);
  t.Operation("DelayedShowEye", &FuryEye::DelayedShowEye)
      .Operation("DelayedOpenEye", &FuryEye::DelayedOpenEye)
      .Operation("DelayedCloseEye", &FuryEye::DelayedCloseEye)
      .Operation("DelayedMoveEye", &FuryEye::DelayedMoveEye)
      .Operation("OnEyeClosed", &FuryEye::OnEyeClosed);
}
GRONDEL_REGISTER_COMPONENT(FuryEye);

void FuryEye::ShowEye(float delay) {
  // Drawn when the order comes, not when the eye appears, and between 0.5 and 1.5 with the
  // defaults; an eye still in view changes its drift at once.
  effectiveSpeed = speed + Random::Range(-speedVariation, speedVariation);
  Invoke("DelayedShowEye", delay);
}

void FuryEye::OpenEye(float delay) { Invoke("DelayedOpenEye", delay); }

void FuryEye::CloseEye(float delay) { Invoke("DelayedCloseEye", delay); }

void FuryEye::MoveEye(float delay) { Invoke("DelayedMoveEye", delay); }

void FuryEye::DelayedShowEye() {
  // Placed before it is switched on, so it does not turn active at the spot where the last drift
  // ended.
  StoreOrRestoreBasePosition();
  GetEntity().SetActive(true);
  // After the activation, which starts a switched-off animator over in its default state.
  if (Animator* animator = GetComponent<Animator>()) animator->Play(SHOW_STATE, 0, 0.0f);
}

void FuryEye::DelayedOpenEye() { SetTrigger(OPEN_TRIGGER); }

void FuryEye::DelayedCloseEye() { SetTrigger(CLOSE_TRIGGER); }

void FuryEye::DelayedMoveEye() { SetTrigger(MOVE_TRIGGER); }

// DelayedShowEye switches the entity on again, so that call has to arrive while the entity is
// inactive.
void FuryEye::OnEyeClosed() { GetEntity().SetActive(false); }

void FuryEye::FrameStep() {
  Entity& e = GetEntity();
  Vec3 p = e.LocalPosition();
  p.x -= effectiveSpeed * Time::DeltaTime();
  e.SetLocalPosition(p);
}

void FuryEye::StoreOrRestoreBasePosition() {
  // When the fields already set this flag, their base position stands, and even the first show
  // moves the eye there.
  if (!hasBasePosition) {
    basePosition = GetEntity().LocalPosition();
    hasBasePosition = true;
  } else {
    GetEntity().SetLocalPosition(basePosition);
  }
}

void FuryEye::SetTrigger(int nameHash) {
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger(nameHash);
}

}  // namespace grondel
