#include "platform/data/FieldCodec.h"

namespace grondel {

void ReadFields(const TypeInfo& type, void* object, const Json& value, ReadContext& ctx) {
  if (!value.is_object()) ctx.Fail("expected an object of " + type.name + " fields, got " + JsonKind(value));
  for (auto it = value.begin(); it != value.end(); ++it) {
    const FieldInfo* field = type.FindField(it.key());
    ReadContext::Step step(ctx, it.key());
    if (!field) {
      if (ctx.IgnoreUnknownFields()) continue;
      ctx.Fail(type.name + " has no field \"" + it.key() + "\"");
    }
    field->read(object, *it, ctx);
  }
  // A component is checked once all its sources are applied (a scene's overrides come after its
  // template's), a record as soon as it is read.
  if (type.check && !type.objectOf) type.check(object, ctx);
}

void WriteFields(const TypeInfo& type, const void* object, OrderedJson& out) {
  // An existing object keeps its unrelated keys; null or any other kind is replaced.
  if (!out.is_object()) out = OrderedJson::object();
  for (const FieldInfo& field : type.fields) {
    OrderedJson value;
    field.write(object, value);
    out[field.name] = std::move(value);
  }
}

}  // namespace grondel
