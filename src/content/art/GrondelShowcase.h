#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"

namespace grondel::art {

/// Shows the hero's look off: plays his body states one after the other, with the weapon effect of
/// each state on the two effect slots, in a look of its own (customization colours, blood marks). It also
/// answers the operations the hero's clips call, counting them, so a showcase proves they fire.
class GrondelShowcase : public Component {
  GRONDEL_COMPONENT(GrondelShowcase)
 public:
  /// Body states in showing order; "<state>Fx" plays on the effect slots when their controllers have it.
  std::vector<std::string> states;
  /// Seconds a looping state is shown; a one-shot state is shown until its clip has ended.
  float loopSeconds = 1.5f;
  Ref<Animator> weaponFx;
  Ref<Animator> weaponFx2;
  /// Customization colours in the order of the palette's mappings; empty lists keep the default look.
  std::vector<Color> skin;
  std::vector<Color> hair;
  std::vector<Color> pants;
  std::vector<Color> weapon;
  std::vector<Color> jewelry;
  /// Kills the blood marks show.
  int bloodKills = 0;

  void OnCreate() override;
  void OnSetup() override;
  void FrameStep() override;

  void OnHitAnimationScream() { ++screams_; }
  void OnHitAnimationFinished() { ++hitsFinished_; }
  void OnRollAnimationFinished() { ++rollsFinished_; }
  void OnIdle2AnimationFinished() { ++idle2Finished_; }
  /// The run clip's call at each pass; the showcase hero stands where the scene puts him.
  void MoveToBasePositionX() {}

  int Screams() const { return screams_; }
  int HitsFinished() const { return hitsFinished_; }
  int RollsFinished() const { return rollsFinished_; }
  int Idle2Finished() const { return idle2Finished_; }
  /// Index into `states` of the state on show.
  int Current() const { return current_; }
  /// The palette this hero is drawn with.
  const Texture* PaletteInstance() const { return palette_.get(); }

 private:
  void Show(int index);

  Animator* animator_ = nullptr;
  /// Name hashes of `states` and of their effect states, made once.
  std::vector<int> stateHashes_;
  std::vector<int> fxHashes_;
  std::shared_ptr<Texture> palette_;
  int current_ = -1;
  int playedHash_ = 0;
  float shownFor_ = 0.0f;
  int screams_ = 0;
  int hitsFinished_ = 0;
  int rollsFinished_ = 0;
  int idle2Finished_ = 0;
};

}  // namespace grondel::art
