#pragma once

#include <string>
#include <string_view>

#include "platform/core/TypeInfo.h"
#include "platform/data/DataError.h"

namespace grondel {

class Entity;

/// Finds the entities that reference fields name, while a file is being checked or instantiated.
class EntityResolver {
 public:
  virtual ~EntityResolver() = default;
  /// Checking: is there an entity at this path of the scope, carrying a component of the given type (when
  /// not null)? Returns an empty string when yes, else the reason why not.
  virtual std::string Check(std::string_view path, int scope, const TypeInfo* component) const = 0;
  /// Instantiating: the entity at the path, or null.
  virtual Entity* Find(std::string_view path, int scope) const = 0;
};

/// What a field reader needs: where in which file it is (for error messages), whether it is only checking
/// the data or applying it, and how to resolve references.
class ReadContext {
 public:
  ReadContext(std::string file, bool checkOnly) : file_(std::move(file)), checkOnly_(checkOnly) {}

  /// Checking a file: values are read into scratch objects and references are only checked.
  bool CheckOnly() const { return checkOnly_; }
  /// The save file ignores keys that name no field; designer data does not.
  bool IgnoreUnknownFields() const { return ignoreUnknownFields_; }
  void SetIgnoreUnknownFields(bool ignore) { ignoreUnknownFields_ = ignore; }

  const EntityResolver* Resolver() const { return resolver_; }
  int Scope() const { return scope_; }
  void SetResolver(const EntityResolver* resolver, int scope) {
    resolver_ = resolver;
    scope_ = scope;
  }

  const std::string& File() const { return file_; }
  const std::string& Pointer() const { return pointer_; }

  [[noreturn]] void Fail(const std::string& reason) const { throw DataError(file_, pointer_, reason); }
  /// A fault below the current place: `relative` is a JSON pointer from it ("/levels/2/cost").
  [[noreturn]] void FailAt(const std::string& relative, const std::string& reason) const {
    throw DataError(file_, pointer_ + relative, reason);
  }

  /// Extends the JSON pointer for the lifetime of the guard.
  class Step {
   public:
    Step(ReadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.pointer_.size()) {
      ctx.pointer_ += '/';
      for (char c : key) {
        if (c == '~') ctx.pointer_ += "~0";
        else if (c == '/') ctx.pointer_ += "~1";
        else ctx.pointer_ += c;
      }
    }
    Step(ReadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.pointer_.size()) {
      ctx.pointer_ += '/';
      ctx.pointer_ += std::to_string(index);
    }
    ~Step() { ctx_.pointer_.resize(size_); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    ReadContext& ctx_;
    size_t size_;
  };

  void SetPointer(std::string pointer) { pointer_ = std::move(pointer); }

  /// What the references of the field being read accept (RefOptions); every field sets its own.
  const RefOptions& Refs() const { return refs_; }
  class RefScope {
   public:
    RefScope(ReadContext& ctx, RefOptions options) : ctx_(ctx), previous_(ctx.refs_) { ctx.refs_ = options; }
    ~RefScope() { ctx_.refs_ = previous_; }
    RefScope(const RefScope&) = delete;
    RefScope& operator=(const RefScope&) = delete;

   private:
    ReadContext& ctx_;
    RefOptions previous_;
  };

 private:
  std::string file_;
  std::string pointer_;
  bool checkOnly_ = false;
  bool ignoreUnknownFields_ = false;
  const EntityResolver* resolver_ = nullptr;
  int scope_ = 0;
  RefOptions refs_;
};

/// A short name of a JSON value's kind, for error messages.
inline const char* JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

}  // namespace grondel
