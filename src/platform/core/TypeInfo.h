#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace grondel {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

class Component;
class ReadContext;

/// One designer field of a component or record: how to read it from JSON and write it back.
struct FieldInfo {
  std::string name;
  std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
  std::function<void(const void* object, OrderedJson& out)> write;
  /// Assigns the field of `from` to the same field of `to`.
  std::function<void(void* to, const void* from)> copy;
};

/// One member of a component that holds run-time state: what play changes that is not a designer field,
/// kept together in one struct, so that a pooled clone is put back by assigning it (ClonePool).
struct StateInfo {
  std::function<void(void* to, const void* from)> copy;
  std::function<bool(const void* a, const void* b)> equal;
};

/// An operation that can be called by name: delayed calls, animation events, button bindings.
struct OperationInfo {
  std::string name;
  std::function<void(Component& component)> call;
};

/// The description of a component or record type: its name, base, fields in declaration order, and
/// named operations. Built once from the type's static Describe function.
class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  /// Fields in declaration order, the base's first.
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  /// Members of run-time state (declared with TypeBuilder::RunState), the base's first.
  std::vector<StateInfo> states;
  /// Makes a fresh component with its constructor defaults; null for records and abstract types.
  std::function<std::unique_ptr<Component>()> create;
  /// For components: the address of the described object inside a component (what fields read into).
  std::function<void*(Component*)> objectOf;
  /// What the fields alone cannot say (values that must agree with each other), checked once the object
  /// is read; raises DataError through the context, whose pointer is the object's. A record is checked
  /// after each read of it, a component once every source of its fields has been applied to it.
  std::function<void(const void* object, ReadContext& ctx)> check;
  /// A scene holds at most one of these components (one that the others reach as the scene's instance).
  bool onePerScene = false;
  /// Components (registered names) that a scene holding this one must hold too.
  std::vector<const char*> needsInScene;

  const FieldInfo* FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
      if (f.name == fieldName) return &f;
    }
    return nullptr;
  }

  const OperationInfo* FindOperation(std::string_view opName) const {
    for (const auto& op : operations) {
      if (op.name == opName) return &op;
    }
    return nullptr;
  }

  /// Assigns every designer field and every run-time state of `from` to `to` (objects of this type).
  void CopyInto(void* to, const void* from) const {
    for (const auto& f : fields) {
      if (f.copy) f.copy(to, from);
    }
    for (const auto& s : states) s.copy(to, from);
  }
  /// Whether every run-time state of `a` equals that of `b`.
  bool SameState(const void* a, const void* b) const {
    for (const auto& s : states) {
      if (!s.equal(a, b)) return false;
    }
    return true;
  }

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
      if (t == &other) return true;
    }
    return false;
  }
};

template <typename T>
class TypeBuilder;

/// What a reference field (an entity, a template, a sprite, a clip, ...) accepts beyond its kind.
struct RefOptions {
  /// null means none. A required reference (the default) refuses null: a missing tile sprite or enemy
  /// template must stop the load, not play as nothing.
  bool optional = false;
  /// The component (its registered name) that the referenced template's root, or the entity, must
  /// carry; null for any. By name, so that a lower folder's field can name a higher folder's kind.
  const char* carries = nullptr;
};
/// A reference that may be null (none).
inline constexpr RefOptions OPTIONAL_REF{true, nullptr};
/// A template or entity reference that must carry that component.
constexpr RefOptions Carrying(const char* component, bool optional = false) { return {optional, component}; }

/// Whether a designer field of type T is copied when a pooled clone is put back. A container is when
/// its elements are (a vector's own assignment is declared even for elements that cannot be copied).
template <typename T>
struct CopiesAsField : std::bool_constant<std::is_copy_assignable_v<T>> {};
template <typename T, typename A>
struct CopiesAsField<std::vector<T, A>> : CopiesAsField<T> {};
template <typename T, size_t N>
struct CopiesAsField<std::array<T, N>> : CopiesAsField<T> {};

/// One name of an enumeration. An enumeration opts in to designer data with a function
/// `EnumNames(E*)` found by argument-dependent lookup (a friend of the owning class, or a function of
/// its namespace) that returns an array of these:
///   friend constexpr auto EnumNames(State*) {
///     return std::array{EnumName<State>{"Menu", State::Menu}, EnumName<State>{"Run", State::Run}};
///   }
template <typename E>
struct EnumName {
  const char* name;
  E value;
};

template <typename T>
concept Described = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <typename T>
const TypeInfo& TypeOf();

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Declares a designer field. The member's type decides how its JSON value is read.
  template <typename M, typename C>
  TypeBuilder& Field(std::string name, M C::*member);
  /// A numeric designer field that must lie in [min, max] (checked at load: the file and the JSON pointer
  /// are reported). Give ranges no designer would ever leave; they exist to stop absurd values (a sound
  /// of a billion seconds, a negative font size) before they allocate, loop or overflow.
  template <typename M, typename C>
  TypeBuilder& Field(std::string name, M C::*member, std::type_identity_t<M> min, std::type_identity_t<M> max);
  /// A reference field (or a list of them) that may be null, or whose target must carry a component.
  template <typename M, typename C>
  TypeBuilder& Field(std::string name, M C::*member, RefOptions options);

  /// Declares the member that holds the component's run-time state: one struct whose default member
  /// values, or what OnCreate leaves in it, are the as-made state. A pooled clone taken again gets it
  /// back by assignment, so a member added to the struct needs no reset of its own. The struct compares
  /// with == (tests check that a reused clone equals a fresh one).
  template <typename S, typename C>
    requires std::equality_comparable<S> && std::copy_constructible<S>
  TypeBuilder& RunState(S C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    info_.states.push_back({[member](void* to, const void* from) {
                              static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member;
                            },
                            [member](const void* a, const void* b) {
                              return static_cast<const T*>(a)->*member == static_cast<const T*>(b)->*member;
                            }});
    return *this;
  }

  /// Declares an operation callable by name (delayed calls, animation events).
  template <typename C>
  TypeBuilder& Operation(std::string name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.operations.push_back({std::move(name), [method](Component& c) {
                                  (static_cast<T&>(c).*method)();
                                }});
    return *this;
  }

  /// Declares the check of the whole object (TypeInfo::check): `void Check(ReadContext&) const`.
  template <typename C>
  TypeBuilder& Check(void (C::*method)(ReadContext&) const) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    info_.check = [method](const void* o, ReadContext& ctx) { (static_cast<const T*>(o)->*method)(ctx); };
    return *this;
  }

  /// At most one of this component in a scene; a second is refused when the scene is loaded.
  TypeBuilder& OnePerScene() {
    info_.onePerScene = true;
    return *this;
  }
  /// A scene that holds this component must hold each of these too (registered names), or it is refused.
  TypeBuilder& NeedsInScene(std::initializer_list<const char*> components) {
    info_.needsInScene.insert(info_.needsInScene.end(), components.begin(), components.end());
    return *this;
  }

  /// Takes over the fields and operations of a described base class.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& b = TypeOf<B>();
    info_.base = &b;
    for (const auto& f : b.fields) {
      info_.fields.push_back({f.name,
                              [read = f.read](void* o, const Json& v, ReadContext& ctx) {
                                read(static_cast<B*>(static_cast<T*>(o)), v, ctx);
                              },
                              [write = f.write](const void* o, OrderedJson& out) {
                                write(static_cast<const B*>(static_cast<const T*>(o)), out);
                              },
                              f.copy ? std::function<void(void*, const void*)>(
                                           [copy = f.copy](void* to, const void* from) {
                                             copy(static_cast<B*>(static_cast<T*>(to)),
                                                  static_cast<const B*>(static_cast<const T*>(from)));
                                           })
                                     : nullptr});
    }
    for (const auto& st : b.states) {
      info_.states.push_back({[copy = st.copy](void* to, const void* from) {
                                copy(static_cast<B*>(static_cast<T*>(to)), static_cast<const B*>(static_cast<const T*>(from)));
                              },
                              [equal = st.equal](const void* x, const void* y) {
                                return equal(static_cast<const B*>(static_cast<const T*>(x)),
                                             static_cast<const B*>(static_cast<const T*>(y)));
                              }});
    }
    for (const auto& op : b.operations) info_.operations.push_back(op);
    return *this;
  }

 private:
  TypeInfo& info_;
};

/// The type description of T, built on first use from T::Describe.
template <typename T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = T::TYPE_NAME;
    TypeBuilder<T> builder(t);
    T::Describe(builder);
    if constexpr (std::is_base_of_v<Component, T>) {
      t.objectOf = [](Component* c) -> void* { return static_cast<T*>(c); };
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        t.create = [] { return std::unique_ptr<Component>(new T()); };
      }
    }
    return t;
  }();
  return info;
}

}  // namespace grondel
