#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

class Image;
class Text;

/// A panel with an image and a child text that fades in and out linearly on unscaled time, so that it
/// works while the game is paused: the pause sign, the game-over and the victory texts.
class FullScreenText : public Component {
  GRONDEL_COMPONENT(FullScreenText)
 public:
  enum class State { Hidden = 0, Showing = 1, Visible = 2, Hiding = 3 };
  friend constexpr auto EnumNames(State*) {
    using E = EnumName<State>;
    return std::array{E{"Hidden", State::Hidden}, E{"Showing", State::Showing}, E{"Visible", State::Visible},
                      E{"Hiding", State::Hiding}};
  }

  /// The alphas of the panel and of the text when fully shown (taken from the scene at creation).
  float panelBaseAlpha = 1.0f;
  float textBaseAlpha = 1.0f;
  /// Optional: the text to show; without it, the first text among the children.
  Ref<Text> textElement;

  void OnCreate() override;
  void FrameStep() override;

  /// Activates the panel with that text, fading in over `duration` seconds (at once when 0 or less).
  void ShowText(const std::string& value, float duration);
  /// Fades out from full alpha over `duration` seconds, then deactivates the panel (at once when 0 or
  /// less).
  void HideText(float duration);
  /// Panel and text alphas = their base alphas × alpha.
  void SetAlpha(float alpha);

  State GetState() const { return state_; }
  Text* GetText() const { return text_.Get(); }

 private:
  Ref<Image> image_;
  Ref<Text> text_;
  State state_ = State::Hidden;
  float progress_ = 0.0f;
  float speed_ = 1.0f;
};

}  // namespace grondel
