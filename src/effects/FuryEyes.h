#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

class FuryEye;

/// The eyes in the sky during the hero's fury: shows them one after another, opens them, moves them from
/// time to time and closes them. A request that comes while a transition runs is remembered as one flag
/// and carried out when the transition ends. Every delay is in scaled game time.
class FuryEyes : public Component {
  GRONDEL_COMPONENT(FuryEyes)
 public:
  enum class State { Hidden = 0, Showing = 1, Opening = 2, Open = 3, Closing = 4 };

  std::vector<Ref<FuryEye>> eyes;
  float maxShowDelay = 0.3f;
  float delayBeforeOpen = 0.5f;
  float maxOpenDelay = 0.15f;
  float delayBeforeMove = 3.0f;
  float delayBeforeMoveVariation = 1.0f;
  float maxMoveDelay = 0.15f;
  float maxCloseDelay = 0.3f;

  /// Shows the eyes when hidden; during closing, shows them again once closed; ignored otherwise.
  void ShowEyes();
  /// Closes the eyes when open; during showing or opening, closes them once open; ignored otherwise.
  void CloseEyes();

  State GetState() const { return state; }
  bool IsShowRequested() const { return showRequested; }
  bool IsCloseRequested() const { return closeRequested; }

  // Scheduled by name.
  /// The open order, delayBeforeOpen after the show order.
  void OpenEyes();
  /// The set counts as open maxOpenDelay after the open order; a pending close starts now.
  void OnOpen();
  /// Every eye moves, and the next move is scheduled.
  void MoveEyes();
  /// The set counts as closed maxCloseDelay after the close order; a pending show starts now.
  void OnClosed();

 private:
  void ShowEyesActions();
  void OpenEyesActions();
  void CloseEyesActions();
  /// delayBeforeMove plus a random change up to delayBeforeMoveVariation either way.
  float GetTimeToMove() const;

  State state = State::Hidden;
  bool showRequested = false;
  bool closeRequested = false;
};

}  // namespace grondel
