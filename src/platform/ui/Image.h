#pragma once

#include <array>
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace grondel {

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

}  // namespace grondel
