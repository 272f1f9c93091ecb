#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace grondel {

/// A multicast delegate. Handlers may subscribe or unsubscribe (themselves or others) while the event is
/// being raised: a handler removed during a raise is not called afterwards, one added is called from the
/// next raise on.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Event() = default;
  // Handlers belong to the one event they subscribed to.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) = default;
  Event& operator=(Event&&) = default;

  Id Subscribe(Handler handler) {
    const Id id = ++lastId_;
    handlers_.push_back(std::make_unique<Entry>(Entry{id, nullptr, std::move(handler)}));
    return id;
  }

  /// Subscribes a member function; Unsubscribe(object) removes every handler of that object.
  template <typename T>
  Id Subscribe(T* object, void (T::*method)(Args...)) {
    const Id id = ++lastId_;
    handlers_.push_back(std::make_unique<Entry>(
        Entry{id, object, [object, method](Args... args) { (object->*method)(args...); }}));
    return id;
  }

  void Unsubscribe(Id id) {
    for (auto& h : handlers_) {
      if (h->id == id) h->id = 0;
    }
    Compact();
  }

  void Unsubscribe(const void* object) {
    for (auto& h : handlers_) {
      if (h->owner == object) h->id = 0;
    }
    Compact();
  }

  void Invoke(Args... args) {
    ++raising_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      // Entries live on the heap, so a handler that subscribes (and grows the list) keeps running safely.
      Entry& entry = *handlers_[i];
      if (entry.id != 0) entry.fn(args...);
    }
    --raising_;
    Compact();
  }

  void operator()(Args... args) { Invoke(args...); }

  size_t Count() const {
    size_t n = 0;
    for (const auto& h : handlers_) n += h->id != 0 ? 1 : 0;
    return n;
  }

  void Clear() {
    for (auto& h : handlers_) h->id = 0;
    Compact();
  }

 private:
  struct Entry {
    Id id;
    const void* owner;
    Handler fn;
  };

  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(handlers_, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
  }

  std::vector<std::unique_ptr<Entry>> handlers_;
  Id lastId_ = 0;
  int raising_ = 0;
};

}  // namespace grondel
