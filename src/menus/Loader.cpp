#include "menus/Loader.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"

namespace grondel {

void Loader::Describe(TypeBuilder<Loader>& t) {
  t.Field("maxWidth", &Loader::maxWidth)
      .Field("maxHeight", &Loader::maxHeight)
      .Field("image", &Loader::image)
      .Field("progressImage", &Loader::progressImage)
      .Field("text", &Loader::text)
      .Field("textColor", &Loader::textColor)
      .Field("imageAlpha", &Loader::imageAlpha)
      .Field("fadeInDuration", &Loader::fadeInDuration)
      .Field("fadeOutDuration", &Loader::fadeOutDuration);
}
GRONDEL_REGISTER_COMPONENT(Loader);

namespace {

constexpr const char* MAIN_SCENE = "Main";
/// What a held background load reports once the scene is read and checked. Compared in single precision,
/// as the load reports it: the float 0.9 lies below the double 0.9.
constexpr float LOADED_PROGRESS = 0.9f;

}  // namespace

void Loader::OnSetup() {
  SetupResolution();
  Application::SetTargetFrameRate(60);
  SetImagesAlpha(0.0f);
  step_ = Step::FirstFrame;
}

void Loader::OnDestroy() {
  // A splash torn down before its hand-over does not leave the load held for ever.
  if (loadOperation_) loadOperation_->allowSceneActivation = true;
}

void Loader::CappedResolution(int w, int h, int maxW, int maxH, int& outW, int& outH) {
  outW = w;
  outH = h;
  if (w <= maxW && h <= maxH) return;
  const float a = static_cast<float>(w) / static_cast<float>(h);
  const float c = static_cast<float>(maxW) / static_cast<float>(maxH);
  if (a >= c) {
    outW = maxW;
    outH = static_cast<int>(static_cast<float>(maxW) / a);
  } else {
    outH = maxH;
    outW = static_cast<int>(a * static_cast<float>(maxH));
  }
}

void Loader::SetupResolution() {
  const int w = Input::ScreenWidth(), h = Input::ScreenHeight();
  if (w <= 0 || h <= 0 || (w <= maxWidth && h <= maxHeight)) return;
  int width = w, height = h;
  CappedResolution(w, h, maxWidth, maxHeight, width, height);
  Application::SetResolutionCap(width, height);
}

void Loader::SetImagesAlpha(float alpha) {
  const float s = std::min(alpha, 1.0f);
  if (Image* picture = image.Get()) picture->color = Color(1.0f, 1.0f, 1.0f, s * imageAlpha);
  if (Image* bar = progressImage.Get()) bar->color = Color(1.0f, 1.0f, 1.0f, s);
  if (Text* label = text.Get()) label->color = Color(textColor.r, textColor.g, textColor.b, s);
}

void Loader::StartLoadOperation() {
  loadOperation_ = SceneManager::LoadSceneAsync(MAIN_SCENE);
  loadOperation_->allowSceneActivation = false;
}

void Loader::FinishLoadOperation() {
  if (loadOperation_) loadOperation_->allowSceneActivation = true;
}

bool Loader::IsLoaded() const { return loadOperation_ && loadOperation_->Progress() >= LOADED_PROGRESS; }

float Loader::GetLoadingProgress() const { return loadOperation_ ? loadOperation_->Progress() : 0.0f; }

void Loader::FrameStep() {
  switch (step_) {
    case Step::FirstFrame:
      // The first frame shows nothing; the fade in starts with the next one.
      progress_ = 0.0f;
      fadeInSpeed_ = 1.0f / fadeInDuration;
      step_ = Step::FadeIn;
      return;
    case Step::FadeIn:
      if (progress_ < 1.0f) {
        progress_ += Time::DeltaTime() * fadeInSpeed_;
        SetImagesAlpha(progress_);
        return;
      }
      SetImagesAlpha(1.0f);
      lastProgress_ = 0.0f;
      StartLoadOperation();
      step_ = Step::Loading;
      if (!IsLoaded()) return;
      break;
    case Step::Loading:
      loadingProgress_ = GetLoadingProgress();
      if (loadingProgress_ > lastProgress_) {
        if (Image* bar = progressImage.Get()) bar->fillAmount = loadingProgress_;
        lastProgress_ = loadingProgress_;
      }
      if (!IsLoaded()) return;
      break;
    case Step::FadeOut:
      if (progress_ < 1.0f) {
        progress_ += Time::DeltaTime() * fadeOutSpeed_;
        SetImagesAlpha(1.0f - progress_);
        return;
      }
      SetImagesAlpha(0.0f);
      FinishLoadOperation();
      step_ = Step::Done;
      return;
    case Step::Done:
      return;
  }
  // The load is ready: the bar jumps to full and the fade out starts in this same step.
  if (Image* bar = progressImage.Get()) bar->fillAmount = 1.0f;
  progress_ = 0.0f;
  fadeOutSpeed_ = 1.0f / fadeOutDuration;
  step_ = Step::FadeOut;
  progress_ += Time::DeltaTime() * fadeOutSpeed_;
  SetImagesAlpha(1.0f - progress_);
}

}  // namespace grondel
