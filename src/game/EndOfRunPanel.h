#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

class Graphic;
class Text;
struct Skill;

/// The board behind the game-over and victory texts: a "new best" ribbon when the run beat the record,
/// the coins the run earned, and the skill the tent now sells for them, if any. It fades in with the texts
/// on unscaled time (the game's time may stand still at the end of a run).
class EndOfRunPanel : public Component {
  GRONDEL_COMPONENT(EndOfRunPanel)
 public:
  /// Shown only when the run beat the record.
  Ref<Entity> newBest;
  /// "+N coins".
  Ref<Text> coinsText;
  /// The skill now affordable ("Jump in the tent: 10"); its entity is hidden when none is.
  Ref<Text> skillText;

  void OnCreate() override;
  void FrameStep() override;

  /// Activates the board with the run's figures, fading in over `duration` seconds (at once when 0 or
  /// less). `affordable` is the skill to name, or null.
  void Show(bool beatRecord, int coinsEarned, const Skill* affordable, float duration);
  void Hide();

 private:
  void SetAlpha(float alpha);

  /// Every image and text of the board with its alpha as the scene gives it.
  std::vector<Ref<Graphic>> graphics_;
  std::vector<float> baseAlphas_;
  float progress_ = 1.0f;
  float speed_ = 1.0f;
};

}  // namespace grondel
