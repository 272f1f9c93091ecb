/*
 * Keeps one process-wide map from type name to description, guarded by one mutex; it stores only
 * pointers, so a registered TypeInfo must stay alive.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/core/Log.h"

namespace grondel {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, const TypeInfo*, std::less<>> types;
};

// Built on first use, because registrations run during static initialisation, whose order across
// source files is not fixed.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

bool ComponentRegistry::Register(const TypeInfo& type) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto [it, added] = r.types.emplace(type.name, &type);
  // Registering the same type again is quiet but still returns false; under a taken name the first
  // type stays.
  if (!added && it->second != &type) Log::Error("component type ", type.name, " registered twice");
  return added;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.types.find(name);
  return it == r.types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> ComponentRegistry::All() {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<const TypeInfo*> all;
  for (const auto& [name, type] : r.types) all.push_back(type);
  return all;
}

}  // namespace grondel
