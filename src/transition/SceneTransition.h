#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progress/GameState.h"

namespace grondel {

class Entity;
class FadeController;
class Template;

/// A scene's way in and out behind a screen fade. The scene opens under a fade in, chosen by how the
/// last scene was left (`GameState::mainFadeType`, which a leaving scene sets for the next), and leaves
/// through a fade out whose end loads the next scene. A finished fade out holds full cover and calls back
/// on every frame step until the scene changes: the load is asked for once.
///
/// Owned by value by a scene's controller, which hands it the fade template and parent of its designer
/// fields at its set-up. The fades are clones of the template (carrying a FadeController) under the
/// parent; without a template there is no fade, and a change of scene happens at once.
class SceneTransition {
 public:
  /// A fade's colour and length in seconds.
  struct Fade {
    Color color = Color::Black();
    float duration = 1.0f;
  };
  /// The opening fade for each way of arriving, indexed by `GameState::MainFadeType`.
  using ArrivalFades = std::array<Fade, 3>;

  void SetFadeImage(const Template* fadeImagePrefab, Entity* fadeImageParent);

  /// A clone of the fade template under the fade parent; null without a template.
  FadeController* CreateFadeObject();
  /// A fade in from `fade`'s colour; null without a template.
  FadeController* FadeIn(Fade fade);
  /// The opening fade of the scene, by `GameState::mainFadeType`; none without a GameState.
  FadeController* FadeInOnArrival(const ArrivalFades& fades);
  /// A fade out whose end calls `onFadeOut` (on every frame step from its end until the scene changes).
  /// Without a template `onFadeOut` is called at once and null is returned.
  FadeController* FadeOut(Fade fade, std::function<void()> onFadeOut);

  /// What happens around a load that ends a fade out.
  struct Leaving {
    /// How the next scene is to open (`GameState::mainFadeType`), set as the fade out begins; none
    /// leaves it as it is.
    std::optional<GameState::MainFadeType> arrival;
    /// Called once, right before the load is asked for.
    std::function<void()> onLeave;
    /// When given, a scene without a file is not asked for: a warning is logged, the fade outs are taken
    /// away and this is called (the player must not be left behind a cover), and a later leave may try
    /// again.
    std::function<void()> onMissing;
  };
  /// Fades out, then loads `scene` (see Load). Pressed again while the first fade covers the screen, a
  /// second fade out starts and ends in the same, single load.
  FadeController* LeaveFor(const std::string& scene, Fade fade, Leaving leaving = {});
  /// Asks for `scene` now, once: every later request, for any scene, is ignored. Returns whether this
  /// call asked.
  bool Load(const std::string& scene);

  /// The scene asked for, or empty.
  const std::string& PendingScene() const { return pendingScene_; }

 private:
  void LoadAfterFade(const std::string& scene, const Leaving& leaving);
  void RemoveFadeOuts();

  const Template* fadeImagePrefab_ = nullptr;
  Ref<Entity> fadeImageParent_;
  std::string pendingScene_;
};

}  // namespace grondel
