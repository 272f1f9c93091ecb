#include "platform/ui/UiRect.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("sizeDelta", &UiRect::sizeDelta)
      .Field("pivot", &UiRect::pivot);
}
GRONDEL_REGISTER_COMPONENT(UiRect);

Rect UiRect::Layout(const Rect& p) const {
  const Vec2 aMin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
  const Vec2 aMax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
  const Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  // The pivot sits at the anchors' point of the same fractions, moved by the anchored position.
  const Vec2 at{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

}  // namespace grondel
