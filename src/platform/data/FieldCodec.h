#pragma once

// How each kind of designer field is read from JSON and written back. Every member type that a component
// or record declares as a field needs a FieldCodec; unsupported types fail to compile.

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/Asset.h"
#include "platform/data/ReadContext.h"

namespace grondel {

class Template;

/// Finds a template by name for a template field (loads and checks it on first use); with
/// RefOptions::carries, refuses a template whose root does not carry that component.
const Template* ResolveTemplateReference(std::string_view name, ReadContext& ctx);
/// The registered component a RefOptions::carries names; a name of no component fails the read.
const TypeInfo& RequiredComponent(const char* name, ReadContext& ctx);

template <typename T, typename Enable = void>
struct FieldCodec;

/// Reads a JSON object into a described record or component: each key sets one field.
void ReadFields(const TypeInfo& type, void* object, const Json& value, ReadContext& ctx);
/// Writes every field in declaration order.
void WriteFields(const TypeInfo& type, const void* object, OrderedJson& out);

/// A number as a range message shows it: integers without a fraction, others as %g does.
template <typename M>
std::string FormatNumber(M v) {
  if constexpr (std::is_integral_v<M>) {
    return std::to_string(v);
  } else {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
  }
}

// --- enumerations ------------------------------------------------------------------------------------

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames(static_cast<E*>(nullptr)); };

/// The name of an enumeration value, or an empty string.
template <NamedEnum E>
std::string_view NameOfEnum(E value) {
  for (const auto& entry : EnumNames(static_cast<E*>(nullptr))) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// --- scalars -----------------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail(std::string("expected a boolean, got ") + JsonKind(j));
    out = j.get<bool>();
  }
  static void Write(const bool& v, OrderedJson& out) { out = v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail(std::string("expected an integer, got ") + JsonKind(j));
    if (j.is_number_unsigned()) {
      const auto v = j.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) ctx.Fail("integer out of range");
      out = static_cast<T>(v);
    } else {
      const auto v = j.get<int64_t>();
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
        ctx.Fail("integer out of range");
      }
      out = static_cast<T>(v);
    }
  }
  static void Write(const T& v, OrderedJson& out) { out = v; }
};

/// No designer number lies beyond a billion: anything larger (or infinite in single precision, like
/// 1e300) is refused before it can overflow a conversion or size an allocation.
inline constexpr double MAX_DESIGNER_NUMBER = 1e9;

namespace detail {
inline double ReadFiniteNumber(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail(std::string("expected a number, got ") + JsonKind(j));
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > MAX_DESIGNER_NUMBER) {
    ctx.Fail("number out of range: " + j.dump() + " (at most 1e9 either way)");
  }
  return v;
}
}  // namespace detail

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& out, ReadContext& ctx) { out = static_cast<T>(detail::ReadFiniteNumber(j, ctx)); }
  static void Write(const T& v, OrderedJson& out) { out = v; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.clear();
      return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected a string, got ") + JsonKind(j));
    out = j.get<std::string>();
  }
  static void Write(const std::string& v, OrderedJson& out) { out = v; }
};

namespace detail {
inline float ReadNumberAt(const Json& j, size_t i, ReadContext& ctx) {
  ReadContext::Step step(ctx, i);
  return static_cast<float>(ReadFiniteNumber(j[i], ctx));
}
inline float ReadNumberKey(const Json& j, const char* key, float fallback, ReadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  ReadContext::Step step(ctx, key);
  return static_cast<float>(ReadFiniteNumber(*it, ctx));
}
inline void CheckKeys(const Json& j, std::initializer_list<const char*> keys, ReadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) {
      ReadContext::Step step(ctx, it.key());
      ctx.Fail("unknown key \"" + it.key() + "\"");
    }
  }
}
}  // namespace detail

/// [x, y] or {"x": .., "y": ..}.
template <>
struct FieldCodec<Vec2> {
  static void Read(const Json& j, Vec2& out, ReadContext& ctx) {
    if (j.is_array()) {
      if (j.size() != 2) ctx.Fail("expected an array of 2 numbers");
      out = {detail::ReadNumberAt(j, 0, ctx), detail::ReadNumberAt(j, 1, ctx)};
    } else if (j.is_object()) {
      detail::CheckKeys(j, {"x", "y"}, ctx);
      out = {detail::ReadNumberKey(j, "x", out.x, ctx), detail::ReadNumberKey(j, "y", out.y, ctx)};
    } else {
      ctx.Fail(std::string("expected a 2D vector [x, y], got ") + JsonKind(j));
    }
  }
  static void Write(const Vec2& v, OrderedJson& out) { out = OrderedJson::array({v.x, v.y}); }
};

/// [x, y], [x, y, z] or {"x": .., "y": .., "z": ..}.
template <>
struct FieldCodec<Vec3> {
  static void Read(const Json& j, Vec3& out, ReadContext& ctx) {
    if (j.is_array()) {
      if (j.size() != 2 && j.size() != 3) ctx.Fail("expected an array of 2 or 3 numbers");
      out = {detail::ReadNumberAt(j, 0, ctx), detail::ReadNumberAt(j, 1, ctx),
             j.size() == 3 ? detail::ReadNumberAt(j, 2, ctx) : 0.0f};
    } else if (j.is_object()) {
      detail::CheckKeys(j, {"x", "y", "z"}, ctx);
      out = {detail::ReadNumberKey(j, "x", out.x, ctx), detail::ReadNumberKey(j, "y", out.y, ctx),
             detail::ReadNumberKey(j, "z", out.z, ctx)};
    } else {
      ctx.Fail(std::string("expected a 3D vector [x, y, z], got ") + JsonKind(j));
    }
  }
  static void Write(const Vec3& v, OrderedJson& out) { out = OrderedJson::array({v.x, v.y, v.z}); }
};

/// [r, g, b], [r, g, b, a] in 0..1 (above 1 allowed), or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_array()) {
      if (j.size() != 3 && j.size() != 4) ctx.Fail("expected a colour of 3 or 4 numbers");
      out = {detail::ReadNumberAt(j, 0, ctx), detail::ReadNumberAt(j, 1, ctx), detail::ReadNumberAt(j, 2, ctx),
             j.size() == 4 ? detail::ReadNumberAt(j, 3, ctx) : 1.0f};
    } else if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if (!ParseHex(s, out)) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    } else {
      ctx.Fail(std::string("expected a colour [r, g, b, a], got ") + JsonKind(j));
    }
  }
  static void Write(const Color& c, OrderedJson& out) { out = OrderedJson::array({c.r, c.g, c.b, c.a}); }

  static bool ParseHex(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      unsigned byte = 0;
      for (int k = 0; k < 2; ++k) {
        const char c = s[1 + i * 2 + k];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        byte = byte * 16 + static_cast<unsigned>(d);
      }
      v[i] = byte;
    }
    out = Color::FromBytes(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                           static_cast<uint8_t>(v[3]));
    return true;
  }
};

/// An enumeration by name ("GameOver") or by value (2).
template <NamedEnum E>
struct FieldCodec<E> {
  static void Read(const Json& j, E& out, ReadContext& ctx) {
    const auto& names = EnumNames(static_cast<E*>(nullptr));
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      for (const auto& entry : names) {
        if (s == entry.name) {
          out = entry.value;
          return;
        }
      }
      ctx.Fail("unknown value \"" + s + "\"" + Choices());
    }
    if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      for (const auto& entry : names) {
        if (static_cast<int64_t>(entry.value) == v) {
          out = entry.value;
          return;
        }
      }
      ctx.Fail("no value " + std::to_string(v) + Choices());
    }
    ctx.Fail(std::string("expected a name") + Choices() + ", got " + JsonKind(j));
  }
  static void Write(const E& v, OrderedJson& out) { out = static_cast<int64_t>(v); }

  static std::string Choices() {
    std::string s = " (one of";
    for (const auto& entry : EnumNames(static_cast<E*>(nullptr))) s += std::string(" ") + entry.name;
    return s + ")";
  }
};

/// A set of layers: an array of layer names, or the mask as an integer.
template <>
struct FieldCodec<LayerMask> {
  static void Read(const Json& j, LayerMask& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
      // The bits as a number: 32 of them (-1 for all); a wider number must not wrap into some mask.
      const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= 0xFFFFFFFFu : j.get<int64_t>() >= -1;
      if (!fits) ctx.Fail("a layer mask as a number has 32 bits (0 to 4294967295, or -1 for every layer)");
      out.bits = static_cast<uint32_t>(j.get<int64_t>());
      return;
    }
    if (!j.is_array()) ctx.Fail(std::string("expected an array of layer names, got ") + JsonKind(j));
    LayerMask mask;
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Step step(ctx, i);
      if (!j[i].is_string()) ctx.Fail(std::string("expected a layer name, got ") + JsonKind(j[i]));
      const int layer = Layers::IndexOf(j[i].get<std::string>());
      if (layer < 0) ctx.Fail("unknown layer \"" + j[i].get<std::string>() + "\"");
      mask.bits |= 1u << layer;
    }
    out = mask;
  }
  static void Write(const LayerMask& v, OrderedJson& out) {
    out = OrderedJson::array();
    for (int i = 0; i < Layers::COUNT; ++i) {
      if (v.Contains(i)) out.push_back(Layers::NameOf(i));
    }
  }
};

// --- containers and records --------------------------------------------------------------------------

template <typename E>
struct FieldCodec<std::vector<E>> {
  static void Read(const Json& j, std::vector<E>& out, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail(std::string("expected an array, got ") + JsonKind(j));
    std::vector<E> items(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Step step(ctx, i);
      FieldCodec<E>::Read(j[i], items[i], ctx);
    }
    out = std::move(items);
  }
  static void Write(const std::vector<E>& v, OrderedJson& out) {
    out = OrderedJson::array();
    for (const auto& item : v) {
      OrderedJson element;
      FieldCodec<E>::Write(item, element);
      out.push_back(std::move(element));
    }
  }
};

template <typename E, size_t N>
struct FieldCodec<std::array<E, N>> {
  static void Read(const Json& j, std::array<E, N>& out, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N) ctx.Fail("expected an array of " + std::to_string(N) + " items");
    for (size_t i = 0; i < N; ++i) {
      ReadContext::Step step(ctx, i);
      FieldCodec<E>::Read(j[i], out[i], ctx);
    }
  }
  static void Write(const std::array<E, N>& v, OrderedJson& out) {
    out = OrderedJson::array();
    for (const auto& item : v) {
      OrderedJson element;
      FieldCodec<E>::Write(item, element);
      out.push_back(std::move(element));
    }
  }
};

/// A nested record: a JSON object whose keys are the record's fields. Missing keys keep their values.
template <typename T>
  requires(Described<T> && !std::is_base_of_v<Component, T>)
struct FieldCodec<T> {
  static void Read(const Json& j, T& out, ReadContext& ctx) { ReadFields(TypeOf<T>(), &out, j, ctx); }
  static void Write(const T& v, OrderedJson& out) { WriteFields(TypeOf<T>(), &v, out); }
};

// --- references --------------------------------------------------------------------------------------

/// A reference to an entity of the same file, by its id ("hero") or a path below it ("hero/Weapon"), or
/// to a component on that entity (the first of type T). null means none.
template <typename T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      if (!ctx.Refs().optional) ctx.Fail("expected an entity id; this reference is required, null is refused");
      out.Reset();
      return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected an entity id, got ") + JsonKind(j));
    const std::string path = j.get<std::string>();
    if (!ctx.Resolver()) ctx.Fail("entity references are not allowed here");
    if (ctx.CheckOnly()) {
      const TypeInfo* required = nullptr;
      if constexpr (!std::is_same_v<T, Entity>) required = &TypeOf<T>();
      if (const char* carries = ctx.Refs().carries) required = &RequiredComponent(carries, ctx);
      const std::string problem = ctx.Resolver()->Check(path, ctx.Scope(), required);
      if (!problem.empty()) ctx.Fail(problem);
      out.Reset();
      return;
    }
    Entity* e = ctx.Resolver()->Find(path, ctx.Scope());
    if (!e) ctx.Fail("no entity \"" + path + "\"");
    if constexpr (std::is_same_v<T, Entity>) {
      out = Ref<Entity>(e);
    } else {
      T* c = e->GetComponent<T>();
      if (!c) ctx.Fail("entity \"" + path + "\" has no " + TypeOf<T>().name);
      out = Ref<T>(c);
    }
  }
  static void Write(const Ref<T>& v, OrderedJson& out) {
    if constexpr (std::is_same_v<T, Entity>) {
      out = v ? OrderedJson(v->Name()) : OrderedJson(nullptr);
    } else {
      out = v ? OrderedJson(v->GetEntity().Name()) : OrderedJson(nullptr);
    }
  }
};

/// A template by name (a file of data/templates/), or null.
template <>
struct FieldCodec<const Template*> {
  static void Read(const Json& j, const Template*& out, ReadContext& ctx) {
    if (j.is_null()) {
      if (!ctx.Refs().optional) ctx.Fail("expected a template name; this reference is required, null is refused");
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected a template name, got ") + JsonKind(j));
    out = ResolveTemplateReference(j.get<std::string>(), ctx);
  }
  static void Write(const Template* const& v, OrderedJson& out);
};

/// A named asset (sprite, clip, material, controller) from the asset registry, or null.
template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  using Plain = std::remove_const_t<T>;
  static void Read(const Json& j, T*& out, ReadContext& ctx) {
    if (j.is_null()) {
      if (!ctx.Refs().optional) {
        ctx.Fail(std::string("expected the name of a ") + Plain::ASSET_KIND + "; this reference is required, null is refused");
      }
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected the name of a ") + Plain::ASSET_KIND + ", got " + JsonKind(j));
    const std::string name = j.get<std::string>();
    Plain* asset = Assets::Find<Plain>(name);
    if (!asset) ctx.Fail(std::string("no ") + Plain::ASSET_KIND + " named \"" + name + "\"");
    out = asset;
  }
  static void Write(T* const& v, OrderedJson& out) { out = v ? OrderedJson(v->Name()) : OrderedJson(nullptr); }
};

// --- the field declaration ---------------------------------------------------------------------------

/// Assigns a field from one object to another; none for a field that cannot be copied (an event).
template <typename T, typename M, typename C>
std::function<void(void*, const void*)> FieldCopyOf(M C::*member) {
  if constexpr (CopiesAsField<M>::value) {
    return [member](void* to, const void* from) { static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member; };
  } else {
    return nullptr;
  }
}

template <typename T>
template <typename M, typename C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
  info_.fields.push_back({std::move(name),
                          [member](void* o, const Json& v, ReadContext& ctx) {
                            ReadContext::RefScope refs(ctx, RefOptions{});
                            FieldCodec<M>::Read(v, static_cast<T*>(o)->*member, ctx);
                          },
                          [member](const void* o, OrderedJson& out) {
                            FieldCodec<M>::Write(static_cast<const T*>(o)->*member, out);
                          },
                          FieldCopyOf<T>(member)});
  return *this;
}

template <typename T>
template <typename M, typename C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member, std::type_identity_t<M> min,
                                      std::type_identity_t<M> max) {
  static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>, "a range needs a numeric field");
  static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
  info_.fields.push_back({std::move(name),
                          [member, min, max](void* o, const Json& v, ReadContext& ctx) {
                            M& field = static_cast<T*>(o)->*member;
                            FieldCodec<M>::Read(v, field, ctx);
                            if (!(field >= min && field <= max)) {
                              ctx.Fail("out of range: " + v.dump() + " is not between " + FormatNumber(min) +
                                       " and " + FormatNumber(max));
                            }
                          },
                          [member](const void* o, OrderedJson& out) {
                            FieldCodec<M>::Write(static_cast<const T*>(o)->*member, out);
                          },
                          FieldCopyOf<T>(member)});
  return *this;
}

template <typename T>
template <typename M, typename C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member, RefOptions options) {
  static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
  info_.fields.push_back({std::move(name),
                          [member, options](void* o, const Json& v, ReadContext& ctx) {
                            ReadContext::RefScope refs(ctx, options);
                            FieldCodec<M>::Read(v, static_cast<T*>(o)->*member, ctx);
                          },
                          [member](const void* o, OrderedJson& out) {
                            FieldCodec<M>::Write(static_cast<const T*>(o)->*member, out);
                          },
                          FieldCopyOf<T>(member)});
  return *this;
}

// --- plain records to and from JSON ------------------------------------------------------------------

/// The record as a JSON object with every field in declaration order.
template <Described T>
OrderedJson ToJson(const T& record) {
  OrderedJson out = OrderedJson::object();
  WriteFields(TypeOf<T>(), &record, out);
  return out;
}

/// Overwrites the fields of the record that the JSON object names; other fields keep their values. Keys
/// that name no field are ignored when `ignoreUnknown`, else an error. Throws DataError.
template <Described T>
void ReadInto(const Json& json, T& record, const std::string& file, bool ignoreUnknown) {
  ReadContext ctx(file, false);
  ctx.SetIgnoreUnknownFields(ignoreUnknown);
  ReadFields(TypeOf<T>(), &record, json, ctx);
}

}  // namespace grondel
