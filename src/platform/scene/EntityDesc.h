#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TypeInfo.h"

namespace grondel {

/// One JSON object of component fields and where it came from.
struct FieldSource {
  std::shared_ptr<const Json> document;  // keeps `value` alive
  const Json* value = nullptr;
  std::string file;
  std::string pointer;
  int scope = 0;         // the id scope its entity references resolve in
  bool checked = false;  // already checked (it came from a template)
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  std::vector<FieldSource> sources;  // applied in order: the template's, then the overrides
  bool fromTemplate = false;         // overrides of a template instance merge into these
};

/// A checked entity of a scene or template file, ready to be instantiated any number of times.
struct EntityDesc {
  std::string name;
  std::vector<std::pair<int, std::string>> ids;  // (scope, id) under which references find it
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  bool keepAcrossSceneLoads = false;
  Vec3 position;
  float rotation = 0.0f;
  Vec3 scale{1.0f, 1.0f, 1.0f};
  std::vector<ComponentDesc> components;
  std::vector<EntityDesc> children;
};

/// Entities of one file with their id scopes: scope 0 is the file's own, each template instance in it has
/// its own.
struct EntityTree {
  std::string file;
  std::vector<EntityDesc> roots;
  int scopeCount = 1;
};

/// An entity tree from data/templates/, cloned at run time.
class Template {
 public:
  const std::string& Name() const { return name_; }
  const EntityDesc& Root() const { return tree_.roots.front(); }
  const EntityTree& Tree() const { return tree_; }

 private:
  friend class TemplateAccess;
  std::string name_;
  EntityTree tree_;
  bool ready_ = false;
};

}  // namespace grondel
