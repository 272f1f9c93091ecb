#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class AsyncSceneLoad;
class Image;
class Text;

/// The loading screen, the scene the program opens: caps the rendering resolution, sets 60 frames per
/// second, fades the splash in, waits for the art and sounds being made behind it, loads "Main" in the
/// background while the bar fills (it never moves back), fades the splash out and only then lets "Main"
/// take over.
class Loader : public Component {
  GRONDEL_COMPONENT(Loader)
 public:
  /// Largest rendering size, in pixels.
  int maxWidth = 1280;
  int maxHeight = 720;
  /// The splash picture.
  Ref<Image> image;
  /// The bar: a filled image whose fill amount shows the load.
  Ref<Image> progressImage;
  /// Optional: the frame around the bar, shown with it.
  Ref<Image> progressFrameImage;
  Ref<Text> text;
  Color textColor = Color::White();
  /// Opacity of the picture when the splash is fully shown.
  float imageAlpha = 0.3f;
  float fadeInDuration = 0.3f;
  float fadeOutDuration = 1.0f;

  /// The steps of the load routine, one resumed per frame.
  enum class Step { FirstFrame, FadeIn, Loading, FadeOut, Done };

  void OnSetup() override;
  void FrameStep() override;
  void OnDestroy() override;

  /// Caps the rendering resolution to maxWidth × maxHeight, keeping the screen's aspect.
  void SetupResolution();
  /// The rendering size for a screen of w × h within the cap (the screen's own when within it).
  static void CappedResolution(int w, int h, int maxW, int maxH, int& outW, int& outH);
  void SetImagesAlpha(float alpha);
  void StartLoadOperation();
  void FinishLoadOperation();
  /// The load has read and checked the scene and waits for activation.
  bool IsLoaded() const;
  /// What the bar shows: the making of the art and sounds, then the load of the scene (at most 0.95
  /// until the load is complete).
  float GetLoadingProgress() const;

  Step GetStep() const { return step_; }

 private:
  std::shared_ptr<AsyncSceneLoad> loadOperation_;
  Step step_ = Step::FirstFrame;
  float progress_ = 0.0f;
  float fadeInSpeed_ = 1.0f;
  float fadeOutSpeed_ = 1.0f;
  float lastProgress_ = 0.0f;
  float loadingProgress_ = 0.0f;
};

}  // namespace grondel
