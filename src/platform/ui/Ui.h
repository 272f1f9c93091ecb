#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RichText.h"

struct SDL_Texture;

namespace grondel {

class RenderContext;
class Selectable;

/// Where an element's own frame lies on the screen: laid-out rectangles are in the element's frame, and
/// this turns them about the pivots of the element and its turned parents (screen pixels, origin
/// bottom-left, degrees counter-clockwise). The identity for an element that nothing turns.
struct UiTransform {
  float cos = 1.0f;
  float sin = 0.0f;
  Vec2 offset;

  bool IsIdentity() const { return sin == 0.0f && cos == 1.0f && offset.x == 0.0f && offset.y == 0.0f; }
  /// A point of the frame on the screen.
  Vec2 ToScreen(Vec2 p) const { return {cos * p.x - sin * p.y + offset.x, sin * p.x + cos * p.y + offset.y}; }
  /// A screen point in the frame (what hit tests compare with the rectangle).
  Vec2 FromScreen(Vec2 p) const {
    const Vec2 d{p.x - offset.x, p.y - offset.y};
    return {cos * d.x + sin * d.y, -sin * d.x + cos * d.y};
  }
  /// This frame turned further by `degrees` about `pivot` (a point of this frame).
  UiTransform TurnedAbout(Vec2 pivot, float degrees) const;
};

/// The root of a screen-space user interface. Everything below its entity is laid out in canvas units,
/// a picture of `referenceResolution` scaled to the screen: by the width, by the height, or in between
/// (`matchWidthOrHeight` 0 = width, 1 = height, blended on a log scale). Canvases are drawn over the world
/// in order of `sortingOrder`, their elements in hierarchy order (parents first, later siblings on top).
class Canvas : public Component {
  GRONDEL_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  /// Off: no control of the canvas reacts to touches any more (they pass to canvases below).
  bool inputEnabled = true;
  /// In the world instead of on the screen: the canvas is a rectangle of `referenceResolution` world
  /// units (times the entity's scale) centred on its entity, seen through the main camera, one canvas
  /// unit per world unit (pop-ups over things of the world). It is still drawn over the world.
  bool worldSpace = false;

  void OnCreate() override;
  void OnDestroy() override;

  /// Screen pixels per canvas unit for the current screen size (and camera, in the world).
  float ScaleFactor() const;
  /// The canvas's own rectangle in screen pixels (the whole screen, or where it is in the world).
  Rect ScreenRect() const;
};

/// Where an element sits in its parent's rectangle: the anchors are fractions of the parent (equal
/// anchors pin a point, different ones stretch), `anchoredPosition` moves the pivot from the anchors'
/// reference point, `sizeDelta` is the size beyond the anchors' span, and the pivot is the fraction of the
/// element that sits at that point. All in canvas units. The entity's local position moves the element
/// further (code that moves an element, a pop-up or a shaking splash, moves its entity), and its local
/// scale scales the element (and its children) around the pivot. An entity of the canvas without a
/// UiRect fills its parent, moved by its local position.
class UiRect : public Component {
  GRONDEL_COMPONENT(UiRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};

  /// The rectangle inside a parent rectangle (both in the same units), before the entity's scale.
  Rect Layout(const Rect& parent) const;
  /// The last laid-out rectangle in screen pixels (origin bottom-left).
  const Rect& ScreenRect() const { return screenRect_; }

 private:
  friend class UiSystem;
  Rect screenRect_;
};

/// Something the canvas draws: a colour, an optional material, and whether touches hit it.
class Graphic : public Component {
  GRONDEL_COMPONENT(Graphic)
 public:
  Color color = Color::White();
  /// Null draws plainly; a material's "_Color" multiplies the graphic (a panel's shared alpha).
  Material* material = nullptr;
  /// Touches on it reach the control it belongs to (itself or an ancestor), and stop there.
  bool raycastTarget = true;

  /// The rectangle it was last laid out at, in screen pixels of its own frame (see ScreenFrame).
  const Rect& ScreenRect() const { return rect_; }
  /// How its rectangle is turned on the screen (by its entity's rotation and its parents').
  const UiTransform& ScreenFrame() const { return frame_; }
  /// Whether a screen point lies on it, turned as drawn.
  bool Contains(Vec2 screen) const { return rect_.Contains(frame_.FromScreen(screen)); }
  /// Its colour as drawn: `color` × the tint of the control it shows (pressed, disabled).
  Color DrawColor() const { return color * tint_; }
  void SetMaterial(std::shared_ptr<Material> m) {
    material = m.get();
    ownedMaterial_ = std::move(m);
  }

  virtual void Draw(RenderContext& context, float scale) = 0;

 protected:
  friend class UiSystem;
  friend class Selectable;
  Rect rect_;
  UiTransform frame_;
  Color tint_ = Color::White();
  std::shared_ptr<Material> ownedMaterial_;
};

/// A sprite (or a flat colour without one) filling its rectangle. A filled image shows only the part
/// `fillAmount` of it, horizontally from the left (or right) or vertically from the bottom (or top). A
/// sliced image stretches a framed sprite (see Sprite::SetBorder) without stretching its frame.
class Image : public Graphic {
  GRONDEL_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical };
  friend constexpr auto EnumNames(Type*) {
    return std::array{EnumName<Type>{"Simple", Type::Simple}, EnumName<Type>{"Filled", Type::Filled},
                      EnumName<Type>{"Sliced", Type::Sliced}};
  }
  friend constexpr auto EnumNames(FillMethod*) {
    return std::array{EnumName<FillMethod>{"Horizontal", FillMethod::Horizontal},
                      EnumName<FillMethod>{"Vertical", FillMethod::Vertical}};
  }

  Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0 fills from the left or bottom, 1 from the right or top.
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  /// Keeps the sprite's shape inside the rectangle, centred.
  bool preserveAspect = false;
  /// Sliced: canvas units per texel of the sprite's border (the corners keep this size, the edges stretch
  /// along, the middle both ways). Pixel-art frames use whole numbers.
  float sliceScale = 1.0f;

  void SetSprite(Sprite* s) {
    sprite = s;
    ownedSprite_.reset();
  }
  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite = s.get();
    ownedSprite_ = std::move(s);
  }
  void Draw(RenderContext& context, float scale) override;

 private:
  std::shared_ptr<Sprite> ownedSprite_;
};

/// A label: text with rich-text marks (see ParseRichText), laid out in lines inside its rectangle, wrapped
/// at spaces when a line is wider than the rectangle (unless `wrap` is off), aligned horizontally and
/// vertically. Font sizes are in canvas units. The glyphs are rendered once per change of text, size or
/// screen scale and kept on the device.
class Text : public Graphic {
  GRONDEL_COMPONENT(Text)
 public:
  enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
  friend constexpr auto EnumNames(Alignment*) {
    return std::array{EnumName<Alignment>{"UpperLeft", Alignment::UpperLeft},
                      EnumName<Alignment>{"UpperCenter", Alignment::UpperCenter},
                      EnumName<Alignment>{"UpperRight", Alignment::UpperRight},
                      EnumName<Alignment>{"MiddleLeft", Alignment::MiddleLeft},
                      EnumName<Alignment>{"MiddleCenter", Alignment::MiddleCenter},
                      EnumName<Alignment>{"MiddleRight", Alignment::MiddleRight},
                      EnumName<Alignment>{"LowerLeft", Alignment::LowerLeft},
                      EnumName<Alignment>{"LowerCenter", Alignment::LowerCenter},
                      EnumName<Alignment>{"LowerRight", Alignment::LowerRight}};
  }

  std::string text;
  int fontSize = 24;
  bool bold = false;
  Alignment alignment = Alignment::UpperLeft;
  bool richText = true;
  bool wrap = true;
  /// Line height as a multiple of the line's largest font size.
  float lineSpacing = 1.0f;
  /// The colour of the outline and the drop shadow drawn under the glyphs (alpha 0: neither); it fades
  /// with the text's own alpha.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  /// Outline thickness in canvas units (at least a pixel when above 0); 0: no outline.
  float outlineWidth = 0.0f;
  /// The drop shadow's offset in canvas units (y up); (0, 0): no shadow.
  Vec2 shadowOffset{0.0f, 0.0f};

  Text();
  ~Text() override;
  void SetText(std::string_view value);
  const std::string& GetText() const { return text; }

  void Draw(RenderContext& context, float scale) override;
  void OnDestroy() override;

  /// The laid-out pieces (for tests): one per run and line, in screen pixels from the rectangle's
  /// top-left corner (y down), before drawing.
  struct Piece {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int line = 0;
    float x = 0.0f;
    float y = 0.0f;
    int width = 0;
    int height = 0;
    SDL_Texture* texture = nullptr;
  };
  /// Lays the text out for a rectangle of that size at that scale (what drawing does on a change).
  const std::vector<Piece>& Layout(float width, float height, float scale);

 private:
  void ReleaseTextures();

  std::vector<TextRun> runs_;
  // The lines of the last layout, kept so that laying out again allocates nothing.
  struct Line {
    float width = 0.0f;
    int ascent = 0;
    int height = 0;
    size_t firstPiece = 0;
  };
  std::vector<Line> lines_;
  std::vector<Piece> pieces_;
  std::string laidText_;
  int laidSize_ = -1;
  bool laidBold_ = false;
  Alignment laidAlignment_ = Alignment::UpperLeft;
  bool laidRich_ = true;
  bool laidWrap_ = true;
  float laidSpacing_ = 0.0f;
  float laidWidth_ = -1.0f;
  float laidHeight_ = -1.0f;
  float laidScale_ = -1.0f;
  bool texturesReady_ = false;
  const void* textureDevice_ = nullptr;
};

/// Base of controls that touches press: an interactable flag and a look per state, applied as a tint to
/// the target graphic (the entity's own graphic when not set).
class Selectable : public Component {
  GRONDEL_COMPONENT(Selectable)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Shown instead of the target image's sprite while pressed, when set.
  Sprite* pressedSprite = nullptr;

  void OnCreate() override;
  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }
  bool IsPressed() const { return pressedBy_ >= 0 && pointerInside_; }
  Graphic* Target() const;
  /// Its rectangle in screen pixels at the last layout, in its own frame (see Graphic::ScreenFrame).
  const Rect& ScreenRect() const { return rect_; }
  const UiTransform& ScreenFrame() const { return frame_; }
  bool Contains(Vec2 screen) const { return rect_.Contains(frame_.FromScreen(screen)); }

  // Called by the user-interface system.
  virtual void OnPress(Vec2 /*screen*/) {}
  virtual void OnDrag(Vec2 /*screen*/) {}
  virtual void OnRelease(Vec2 /*screen*/, bool /*inside*/) {}
  void ApplyLook();

 protected:
  friend class UiSystem;
  int pressedBy_ = -1;  // touch id, or -1
  bool pointerInside_ = false;
  bool canvasInput_ = true;
  Rect rect_;  // the control's rectangle in screen pixels, from the last layout
  UiTransform frame_;
  Sprite* normalSprite_ = nullptr;
  bool showingPressedSprite_ = false;
};

/// A control that runs its click handlers when a touch that began on it ends on it while it is
/// interactable. From designer data it can also call a named operation on another entity.
class Button : public Selectable {
  GRONDEL_COMPONENT(Button)
 public:
  Event<> onClick;
  /// Designer binding: on a click, the operation `clickOperation` of the components of `clickTarget`.
  Ref<Entity> clickTarget;
  std::string clickOperation;

  void OnRelease(Vec2 screen, bool inside) override;
  /// What a click does (also callable from code and tests).
  void Click();
};

/// A value between `minValue` and `maxValue`, set by pressing and dragging across the control (left to
/// right). Its `fillRect` child stretches from the left to the value, its `handleRect` child sits at it.
class Slider : public Selectable {
  GRONDEL_COMPONENT(Slider)
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float value = 0.0f;
  Ref<Entity> fillRect;
  Ref<Entity> handleRect;
  Event<float> onValueChanged;

  /// Clamps (and rounds to a whole number, halves to even, when asked), then tells the handlers when
  /// the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;

  void OnPress(Vec2 screen) override { OnDrag(screen); }
  void OnDrag(Vec2 screen) override;
  /// Moves the fill and the handle to the value (the system calls it before laying out).
  void UpdateVisuals();

 private:
  float Clamp(float v) const;
};

}  // namespace grondel
