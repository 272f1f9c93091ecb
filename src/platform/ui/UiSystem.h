#pragma once

#include <array>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiTransform.h"

namespace grondel {

class Canvas;
class Entity;
class Graphic;
class Selectable;

/// Lays out the canvases, hands touches to their controls and draws them over the world.
///
/// A touch that begins on the screen goes to the topmost graphic under it that takes touches, in a canvas
/// whose input is on; the control that graphic belongs to (the graphic's entity or the nearest ancestor
/// with a control) is pressed by it if it is interactable, else the touch is simply taken. The control
/// follows that touch until it ends. Touches taken by controls are still seen by the game through Input.
/// Input runs at the start of the frame, right after the input system (add this system after it).
class UiSystem : public EngineSystem, public RenderOverlay {
 public:
  UiSystem();
  ~UiSystem() override;

  void BeginFrame() override;
  void DrawOverlay(RenderContext& context) override;

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  /// Lays out every canvas for the current screen size and lists its graphics in draw order.
  void LayOut();
  /// The control a touch beginning at this screen point would press (null when none or when taken by a
  /// graphic that belongs to no interactable control).
  Selectable* HitTest(Vec2 screen);
  /// The control the keys or the gamepad have focused, while the focus shows.
  Selectable* Focused() const { return navigation_.Focused(); }

 private:
  struct Press {
    int touchId = -1;
    Ref<Selectable> control;
  };
  void LayOutEntity(Entity& entity, const Rect& parentPixels, const UiTransform& parentFrame, float scale,
                    bool canvasInput, bool navigable);
  Graphic* TopGraphic(Vec2 screen);

  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> drawList_;
  std::vector<float> drawScales_;
  std::vector<bool> drawInput_;
  std::vector<Selectable*> controls_;
  std::array<Press, 16> presses_{};
  UiNavigation navigation_;
};

}  // namespace grondel
