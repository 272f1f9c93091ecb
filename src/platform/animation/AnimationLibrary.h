#pragma once

#include <string>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace grondel {

/// Reads animation clips and animator controllers from designer data and registers them as named assets
/// (kinds AnimationClip and AnimatorController). A file holds {"clips": [...], "controllers": [...]};
/// docs/animation.md describes the format. The sprites that frames name must be registered first.
/// Every fault raises DataError with the file and the JSON pointer; nothing of a faulty load is kept.
class AnimationLibrary {
 public:
  /// One parsed file.
  struct Document {
    Json json;
    std::string file;
  };

  /// The folder of animation files under the data root.
  static std::string DefaultFolder();
  /// Reads every .json file of the folder, in name order. A missing folder holds nothing.
  static void LoadFolder(const std::string& folder);
  static void LoadFile(const std::string& path);
  /// Reads a set of documents together: the clips of all of them first, so that a controller may use a
  /// clip of another file.
  static void Load(const std::vector<Document>& documents);
  static void Load(const Json& document, const std::string& file);
};

}  // namespace grondel
