/*
 * Runs a cycle of states in which the timed steps book one another by name. ShowEyes and CloseEyes
 * start a transition or leave a flag, which OnClosed and OnOpen take up. With the defaults the set
 * counts as open 0.5 + 0.15 = 0.65 seconds after the show, and moves then repeat until a close
 * cancels them. The eyes get random delays of their own and never report back; the timing alone
 * decides when a transition ends.
 */
#include "effects/FuryEyes.h"

#include "effects/FuryEye.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void FuryEyes::Describe(TypeBuilder<FuryEyes>& t) {
  t.Field("eyes", &FuryEyes::eyes)
      .Field("maxShowDelay", &FuryEyes::maxShowDelay)
      .Field("delayBeforeOpen", &FuryEyes::delayBeforeOpen)
      .Field("maxOpenDelay", &FuryEyes::maxOpenDelay)
      .Field("delayBeforeMove", &FuryEyes::delayBeforeMove)
      .Field("delayBeforeMoveVariation", &FuryEyes::delayBeforeMoveVariation)
      .Field("maxMoveDelay", &FuryEyes::maxMoveDelay)
      .Field("maxCloseDelay", &FuryEyes::maxCloseDelay);
  t.Operation("OpenEyes", &FuryEyes::OpenEyes)
      .Operation("OnOpen", &FuryEyes::OnOpen)
      .Operation("MoveEyes", &FuryEyes::MoveEyes)
      .Operation("OnClosed", &FuryEyes::OnClosed);
}
GRONDEL_REGISTER_COMPONENT(FuryEyes);

void FuryEyes::ShowEyes() {
  if (state == State::Hidden) {
    ShowEyesActions();
  } else if (state == State::Closing) {
    showRequested = true;
  }
}

void FuryEyes::CloseEyes() {
  if (state == State::Open) {
    CloseEyesActions();
  } else if (state == State::Showing || state == State::Opening) {
    // Nothing takes this flag back: a ShowEyes that follows while the eyes are still showing or
    // opening is ignored, and they close once open.
    closeRequested = true;
  }
}

void FuryEyes::OpenEyes() { OpenEyesActions(); }

void FuryEyes::OnOpen() {
  // The set goes straight to Closing without becoming Open, so no move is booked.
  if (closeRequested) {
    closeRequested = false;
    CloseEyesActions();
    return;
  }
  state = State::Open;
  Invoke("MoveEyes", GetTimeToMove());
}

void FuryEyes::MoveEyes() {
  for (const Ref<FuryEye>& eye : eyes) {
    // Drawn even for a missing eye, so a gap in the list does not shift the random numbers of the
    // others.
    const float r = Random::Value();
    if (FuryEye* e = eye.Get()) e->MoveEye(r * maxMoveDelay);
  }
  Invoke("MoveEyes", GetTimeToMove());
}

void FuryEyes::OnClosed() {
  if (showRequested) {
    showRequested = false;
    ShowEyesActions();
    return;
  }
  state = State::Hidden;
}

void FuryEyes::ShowEyesActions() {
  state = State::Showing;
  for (const Ref<FuryEye>& eye : eyes) {
    const float r = Random::Value();
    if (FuryEye* e = eye.Get()) e->ShowEye(r * maxShowDelay);
  }
  Invoke("OpenEyes", delayBeforeOpen);
}

void FuryEyes::OpenEyesActions() {
  state = State::Opening;
  for (const Ref<FuryEye>& eye : eyes) {
    const float r = Random::Value();
    if (FuryEye* e = eye.Get()) e->OpenEye(r * maxOpenDelay);
  }
  Invoke("OnOpen", maxOpenDelay);
}

void FuryEyes::CloseEyesActions() {
  // Only the conductor's own moves stop; delayed calls already on single eyes still arrive.
  CancelInvoke("MoveEyes");
  state = State::Closing;
  for (const Ref<FuryEye>& eye : eyes) {
    const float r = Random::Value();
    if (FuryEye* e = eye.Get()) e->CloseEye(r * maxCloseDelay);
  }
  Invoke("OnClosed", maxCloseDelay);
}

float FuryEyes::GetTimeToMove() const {
  // Between 2 and 4 seconds with the defaults, drawn anew for each move.
  return delayBeforeMove + Random::Range(-delayBeforeMoveVariation, delayBeforeMoveVariation);
}

}  // namespace grondel
