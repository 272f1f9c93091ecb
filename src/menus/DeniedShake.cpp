/*
 * Moves an entity sideways along a dying sine wave while a graphic fades back from a flash colour.
 * Play stores the rest position and colour, FrameStep advances the time, and Apply works out each
 * pose from the stored values, so no error builds up between frames. Stop restores them, also when
 * the entity is deactivated halfway.
 */
#include "menus/DeniedShake.h"

#include <cmath>
#include <numbers>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"

namespace grondel {

void DeniedShake::Describe(TypeBuilder<DeniedShake>& t) {
  t.Field("target", &DeniedShake::target)
      .Field("flash", &DeniedShake::flash)
      .Field("flashColor", &DeniedShake::flashColor)
      .Field("duration", &DeniedShake::duration)
      .Field("amplitude", &DeniedShake::amplitude)
      .Field("cycles", &DeniedShake::cycles);
  t.Operation("Play", &DeniedShake::Play);
}
GRONDEL_REGISTER_COMPONENT(DeniedShake);

Entity* DeniedShake::Target() const {
  Entity* e = target.Get();
  return e ? e : &GetEntity();
}

void DeniedShake::Play() {
  // A press during a shake must not store the displaced position or the half-faded colour as the
  // rest state.
  if (!playing_) {
    restPosition_ = Target()->LocalPosition();
    if (Graphic* g = flash.Get()) restColor_ = g->color;
  }
  playing_ = true;
  progress_ = 0.0f;
  Apply(0.0f);
}

void DeniedShake::FrameStep() {
  if (!playing_) return;
  progress_ += Time::UnscaledDeltaTime();
  // Testing the duration first also keeps a zero out of the division below.
  if (duration <= 0.0f || progress_ >= duration) {
    Stop();
    return;
  }
  Apply(progress_ / duration);
}

void DeniedShake::Apply(float t) {
  // With amplitude 8 and 3 cycles, t = 0.25 gives 8 * 0.75 * sin(1.5 pi) = -6 units.
  const float swing = amplitude * (1.0f - t) * std::sin(2.0f * std::numbers::pi_v<float> * cycles * t);
  Entity* e = Target();
  e->SetLocalPosition({restPosition_.x + swing, restPosition_.y, restPosition_.z});
  if (Graphic* g = flash.Get()) g->color = Color::Lerp(flashColor, restColor_, t * t);
}

void DeniedShake::Stop() {
  if (!playing_) return;
  playing_ = false;
  Target()->SetLocalPosition(restPosition_);
  if (Graphic* g = flash.Get()) g->color = restColor_;
}

void DeniedShake::OnDeactivate() { Stop(); }

}  // namespace grondel
