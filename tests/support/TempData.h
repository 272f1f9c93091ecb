#pragma once

#include <filesystem>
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
