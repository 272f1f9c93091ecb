#include "platform/ui/Graphic.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("material", &Graphic::material).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace grondel
