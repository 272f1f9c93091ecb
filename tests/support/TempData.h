#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/data/DataRoot.h"
#include "platform/scene/SceneLoader.h"

namespace grondel::testing {

/// A designer data folder of the test's own, used as the data root while it lives.
class TempDataRoot {
 public:
  TempDataRoot() {
    previous_ = DataRoot();
    dir_ = std::filesystem::temp_directory_path() /
           ("grondel-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
    SetDataRoot(dir_.string());
    TemplateLibrary::Clear();
  }
  ~TempDataRoot() {
    TemplateLibrary::Clear();
    SetDataRoot(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Write(const std::string& relative, const std::string& text) const {
    const auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::string Path(const std::string& relative) const { return (dir_ / relative).string(); }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
  std::string previous_;
};

/// The game's designer data linked, file by file, into a data folder of the test's own, but for the
/// scenes left out: a test can take a scene away, or write a stand-in of its own, without touching the
/// real data.
class LinkedDataRoot {
 public:
  explicit LinkedDataRoot(std::initializer_list<std::string> scenesLeftOut) {
    for (const auto& item : std::filesystem::directory_iterator(real_)) {
      const auto name = item.path().filename();
      if (name == "scenes" || name == "templates") continue;
      std::filesystem::create_symlink(item.path(), root_.Dir() / name);
    }
    for (const char* folder : {"scenes", "templates"}) {
      for (const auto& item : std::filesystem::directory_iterator(real_ / folder)) {
        const std::string file = item.path().filename().string();
        if (std::find(scenesLeftOut.begin(), scenesLeftOut.end(), file) != scenesLeftOut.end()) continue;
        std::filesystem::create_symlink(item.path(), root_.Dir() / folder / file);
      }
    }
  }
  const TempDataRoot& Root() const { return root_; }

 private:
  // Read before the test's own root takes over.
  const std::filesystem::path real_ = std::filesystem::canonical(DataRoot());
  TempDataRoot root_;
};

/// An empty directory removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    dir_ = std::filesystem::temp_directory_path() /
           ("grondel-tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name = "") const { return name.empty() ? dir_.string() : (dir_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
};

}  // namespace grondel::testing
