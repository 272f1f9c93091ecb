#pragma once

#include <memory>

namespace grondel {

/// Base of everything a weak handle can point at (entities and components). Its life token expires the
/// moment the object is deleted, which is how a Ref knows that its target is gone. An object that is kept
/// and used again as a new one (a pooled clone) starts a new incarnation: the handles taken before then
/// report it gone as if it had been deleted.
class Object {
 public:
  Object() : life_(std::make_shared<unsigned>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<void> LifeToken() const { return life_; }
  /// The number of the incarnation, kept beside the life token (valid while the token is).
  const unsigned* Incarnation() const { return life_.get(); }
  /// Every handle to this object taken until now reports it gone from here on.
  void Reincarnate() { ++*life_; }

 private:
  std::shared_ptr<unsigned> life_;
};

/// A weak handle to an entity or component. It reports whether its target still exists after a
/// destruction; it never keeps its target alive.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) {
      token_ = target->LifeToken();
      counter_ = target->Incarnation();
      incarnation_ = *counter_;
    }
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The target, or null once it has been destroyed.
  T* Get() const {
    return target_ && !token_.expired() && *counter_ == incarnation_ ? target_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }

  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  void Reset() {
    target_ = nullptr;
    token_.reset();
    counter_ = nullptr;
    incarnation_ = 0;
  }

 private:
  T* target_ = nullptr;
  std::weak_ptr<void> token_;
  const unsigned* counter_ = nullptr;  // the target's incarnation, inside its life token
  unsigned incarnation_ = 0;
};

}  // namespace grondel
