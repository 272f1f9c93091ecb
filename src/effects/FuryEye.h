#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel {

class Animator;

/// One eye in the sky, driven by FuryEyes through delayed calls. Its animator's controller has the state
/// "Show" and the triggers "Open", "Close" and "Move"; the end of its closing clip calls OnEyeClosed, which
/// hides the eye. While shown it drifts slowly to the left; every show puts it back where it started.
class FuryEye : public Component {
  GRONDEL_COMPONENT(FuryEye)
 public:
  /// Mean leftward drift, world units per second.
  float speed = 1.0f;
  /// The drift of each show is speed plus a random change up to this either way.
  float speedVariation = 0.5f;
  /// The drift in use, drawn at each show.
  float effectiveSpeed = 1.0f;
  /// Whether basePosition has been recorded (or set by the designer).
  bool hasBasePosition = false;
  /// Local position the eye is put back at every time it is shown.
  Vec3 basePosition;

  /// Each schedules the eye's own delayed operation after `delay` seconds of scaled time.
  void ShowEye(float delay);
  void OpenEye(float delay);
  void CloseEye(float delay);
  void MoveEye(float delay);

  /// Back at the base position (recorded the first time), switched on, the "Show" state from its start.
  void DelayedShowEye();
  void DelayedOpenEye();
  void DelayedCloseEye();
  void DelayedMoveEye();
  /// Called by the end of the closing clip: the eye disappears.
  void OnEyeClosed();

  void FrameStep() override;

 private:
  void StoreOrRestoreBasePosition();
  void SetTrigger(int nameHash);
};

}  // namespace grondel
