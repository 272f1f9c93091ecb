#pragma once

#include <string_view>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace grondel {

/// Component types by name, for the scene loader.
class ComponentRegistry {
 public:
  static bool Register(const TypeInfo& type);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

}  // namespace grondel
