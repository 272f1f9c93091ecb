#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/EntityDesc.h"

namespace grondel {

class Engine;
class Entity;

/// Reads scene and template files into checked entity trees. Everything that can be wrong with a file is
/// found here, before any entity exists: JSON syntax, unknown keys, components and fields, wrong value
/// types, and references to entities, templates and assets that do not exist. Thread-safe.
class SceneLoader {
 public:
  /// Reads and checks a file of {"entities": [...]}. Throws DataError.
  static EntityTree LoadSceneFile(const std::string& path);
  /// Parses and checks a scene from JSON text (`file` names it in errors). Throws DataError.
  static EntityTree LoadScene(const Json& document, const std::string& file);
};

/// Templates by name, read from data/templates/NAME.json on first use and kept for the program's life.
class TemplateLibrary {
 public:
  /// How many templates may instance each other in a chain (A holds an instance of B, which holds one of
  /// C, ...): far beyond any design, and a limit on the loader's recursion.
  static constexpr int MAX_TEMPLATE_DEPTH = 32;

  /// The checked template; throws DataError when the file is missing or broken.
  static const Template& Get(std::string_view name);
  /// Null when the template is not loaded yet or was not found.
  static const Template* FindLoaded(std::string_view name);
  /// Registers a template from JSON text (tests, generated content).
  static const Template& Add(std::string name, const Json& document, const std::string& file);
  /// Forgets every template (tests).
  static void Clear();
};

/// Creates the entities of a checked tree.
class Instantiator {
 public:
  /// How deep clones made by creation hooks of clones may nest before the clone is refused (DataError):
  /// a template whose component clones the template itself would otherwise grow without end.
  static constexpr int MAX_NESTED_CLONES = 32;

  /// Builds every root of the tree (under `parent`), applies the fields, then runs the creation hooks in
  /// file order. Returns the first root.
  static Entity* Instantiate(Engine& engine, const EntityTree& tree, Entity* parent);
  /// Clones a template; with `worldPosition` the clone's root is placed there.
  static Entity* Clone(Engine& engine, const Template& t, Entity* parent, const Vec3* worldPosition);
};

}  // namespace grondel
