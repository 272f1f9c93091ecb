#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderDevice.h"

namespace grondel {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Base<Graphic>();
  t.Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("sliceScale", &Image::sliceScale);
}
GRONDEL_REGISTER_COMPONENT(Image);

void Image::Draw(RenderContext& context, float scale) {
  const float screenH = static_cast<float>(context.Device().Height());
  auto quad = [&](Rect r, Rect uv) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (Vec2& p : corners) {
      p = frame_.ToScreen(p);
      p.y = screenH - p.y;  // the device counts rows from the top
    }
    context.DrawScreenQuad(sprite ? &sprite->GetTexture() : nullptr, uv, corners, DrawColor(), material);
  };
  if (type == Type::Sliced && sprite && sprite->HasBorder()) {
    // Nine pieces: the border keeps sliceScale canvas units per texel (shrunk together when the
    // rectangle is smaller than the frame), the rest stretches.
    const Rect t = sprite->TextureRect();
    const Sprite::Border& b = sprite->GetBorder();
    const float k = sliceScale * scale;
    float l = b.left * k, rr = b.right * k, bo = b.bottom * k, to = b.top * k;
    if (l + rr > rect_.width && l + rr > 0) {
      const float f = rect_.width / (l + rr);
      l *= f;
      rr *= f;
    }
    if (bo + to > rect_.height && bo + to > 0) {
      const float f = rect_.height / (bo + to);
      bo *= f;
      to *= f;
    }
    const float xs[4] = {rect_.x, rect_.x + l, rect_.x + rect_.width - rr, rect_.x + rect_.width};
    const float ys[4] = {rect_.y, rect_.y + bo, rect_.y + rect_.height - to, rect_.y + rect_.height};
    const float us[4] = {t.x, t.x + b.left, t.x + t.width - b.right, t.x + t.width};
    const float vs[4] = {t.y, t.y + b.bottom, t.y + t.height - b.top, t.y + t.height};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
      }
    }
    return;
  }
  Rect r = rect_;
  Rect uv = sprite ? sprite->TextureRect() : Rect(0, 0, 1, 1);
  if (preserveAspect && sprite && uv.width > 0 && uv.height > 0 && r.width > 0 && r.height > 0) {
    const float k = std::min(r.width / uv.width, r.height / uv.height);
    const float w = uv.width * k, h = uv.height * k;
    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  if (type == Type::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
      const float cut = r.width * (1.0f - f), cutUv = uv.width * (1.0f - f);
      if (fillOrigin == 1) {
        r.x += cut;
        uv.x += cutUv;
      }
      r.width -= cut;
      uv.width -= cutUv;
    } else {
      const float cut = r.height * (1.0f - f), cutUv = uv.height * (1.0f - f);
      if (fillOrigin == 1) {
        r.y += cut;
        uv.y += cutUv;
      }
      r.height -= cut;
      uv.height -= cutUv;
    }
  }
  quad(r, uv);
}

}  // namespace grondel
