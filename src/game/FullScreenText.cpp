#include "game/FullScreenText.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"

namespace grondel {

void FullScreenText::Describe(TypeBuilder<FullScreenText>& t) {
  t.Field("panelBaseAlpha", &FullScreenText::panelBaseAlpha)
      .Field("textBaseAlpha", &FullScreenText::textBaseAlpha)
      .Field("textElement", &FullScreenText::textElement);
}
GRONDEL_REGISTER_COMPONENT(FullScreenText);

void FullScreenText::OnCreate() {
  image_ = GetComponent<Image>();
  if (image_) panelBaseAlpha = image_->color.a;
  text_ = textElement;
  for (Entity* child : GetEntity().Children()) {
    if (text_) break;
    if (Text* t = child->GetComponentInChildren<Text>(true)) text_ = t;
  }
  if (text_) textBaseAlpha = text_->color.a;
}

void FullScreenText::ShowText(const std::string& value, float duration) {
  GetEntity().SetActive(true);
  if (Text* t = text_.Get()) t->SetText(value);
  if (duration > 0.0f) {
    speed_ = 1.0f / duration;
    state_ = State::Showing;
    progress_ = 0.0f;
    SetAlpha(0.0f);
  } else {
    state_ = State::Visible;
    SetAlpha(1.0f);
  }
}

void FullScreenText::HideText(float duration) {
  // The test also keeps a duration of 0 out of the division.
  if (duration > 0.0f) {
    speed_ = 1.0f / duration;
    state_ = State::Hiding;
    progress_ = 0.0f;
  } else {
    state_ = State::Hidden;
    SetAlpha(0.0f);
    GetEntity().SetActive(false);
  }
}

void FullScreenText::SetAlpha(float alpha) {
  if (Image* image = image_.Get()) image->color.a = panelBaseAlpha * alpha;
  if (Text* t = text_.Get()) t->color.a = textBaseAlpha * alpha;
}

void FullScreenText::FrameStep() {
  const float dt = Time::UnscaledDeltaTime();
  switch (state_) {
    case State::Showing:
      progress_ += speed_ * dt;
      if (progress_ < 1.0f) {
        SetAlpha(progress_);
      } else {
        // A long frame can carry the progress past 1, so the end value is set exactly.
        SetAlpha(1.0f);
        state_ = State::Visible;
      }
      break;
    case State::Hiding:
      progress_ += speed_ * dt;
      if (progress_ < 1.0f) {
        SetAlpha(1.0f - progress_);
      } else {
        SetAlpha(0.0f);
        state_ = State::Hidden;
        GetEntity().SetActive(false);
      }
      break;
    case State::Hidden:
    case State::Visible:
      break;
  }
}

}  // namespace grondel
