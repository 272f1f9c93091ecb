#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

namespace grondel {

/// Base of named assets that designer data refers to by name: sprites, clips, materials, controllers.
/// Each asset kind declares `static constexpr const char* ASSET_KIND`.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

/// The registry of named assets, filled by the content generators at start-up and read by the loader
/// (also from the background loading thread).
class Assets {
 public:
  template <typename T>
  static T* Add(std::string name, std::shared_ptr<T> asset) {
    asset->SetName(name);
    std::lock_guard lock(Mutex());
    T* raw = asset.get();
    Table()[Key{typeid(T), std::move(name)}] = std::move(asset);
    return raw;
  }

  template <typename T>
  static T* Find(std::string_view name) {
    std::lock_guard lock(Mutex());
    auto it = Table().find(Key{typeid(T), std::string(name)});
    return it == Table().end() ? nullptr : static_cast<T*>(it->second.get());
  }

  /// Drops every asset (tests, shutdown).
  static void Clear() {
    std::lock_guard lock(Mutex());
    Table().clear();
  }

 private:
  struct Key {
    std::type_index type;
    std::string name;
    bool operator<(const Key& o) const { return type != o.type ? type < o.type : name < o.name; }
  };
  static std::map<Key, std::shared_ptr<Asset>>& Table() {
    static std::map<Key, std::shared_ptr<Asset>> table;
    return table;
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
};

}  // namespace grondel
