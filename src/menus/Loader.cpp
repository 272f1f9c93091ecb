#include "menus/Loader.h"

#include <algorithm>

#include "platform/app/App.h"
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
      .Field("progressFrameImage", &Loader::progressFrameImage)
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
/// Share of the bar for the art and sounds made behind the splash; the load of the scene fills the rest.
constexpr float CONTENT_SHARE = 0.5f;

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
  if (Image* frame = progressFrameImage.Get()) frame->color = Color(1.0f, 1.0f, 1.0f, s);
  if (Text* label = text.Get()) label->color = Color(textColor.r, textColor.g, textColor.b, s);
}

void Loader::StartLoadOperation() {
  loadOperation_ = SceneManager::LoadSceneAsync(MAIN_SCENE);
  loadOperation_->allowSceneActivation = false;
}

void Loader::FinishLoadOperation() {
  if (loadOperation_) loadOperation_->allowSceneActivation = true;
}

bool Loader::IsLoaded() const {
  if (!loadOperation_) return false;
  // A run with a fixed frame time waits for the reading, so that it reaches "Main" in the same frame on
  // every machine. (A load that fails also reports LOADED_PROGRESS, and the failure is raised then.)
  if (App::IsReproducible()) SceneManager::FinishReading();
  return loadOperation_->Progress() >= LOADED_PROGRESS;
}

float Loader::GetLoadingProgress() const {
  if (!loadOperation_) return CONTENT_SHARE * App::ContentProgress();
  return CONTENT_SHARE + (1.0f - CONTENT_SHARE) * loadOperation_->Progress();
}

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
      step_ = Step::Loading;
      [[fallthrough]];
    case Step::Loading:
      // "Main" names the art and sounds, so its load starts once they are made.
      if (!loadOperation_ && App::IsContentReady()) StartLoadOperation();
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
