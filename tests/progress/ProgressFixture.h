#pragma once

// What the progress tests share: a data directory of their own, an engine, the real designer data, and
// a file layer that fails on purpose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/files/FileSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "support/GameAssets.h"
#include "support/TempData.h"

namespace grondel::testing {

/// The real file system with faults switched on by the test: a write that stops half-way (as a full disk
/// or a crash would leave it), a rename that fails, a read that fails with an input/output error.
class FaultyFiles : public FileSystem {
 public:
  /// Paths whose writes put only the first half of the text on disk and then fail.
  std::string failWriteOf;
  /// Renames to this path fail.
  std::string failRenameTo;
  /// Reads of this path fail with an input/output error.
  std::string ioErrorOn;
  /// Unreadable files cannot be moved to another name.
  bool failSetAside = false;
  int writes = 0;

  bool WriteAllText(const std::string& path, std::string_view text, bool sync) override {
    ++writes;
    if (path == failWriteOf) {
      FileSystem::WriteAllText(path, text.substr(0, text.size() / 2), sync);
      return false;
    }
    return FileSystem::WriteAllText(path, text, sync);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return to == failRenameTo ? false : FileSystem::Rename(from, to);
  }
  bool RenameNoReplace(const std::string& from, const std::string& to) override {
    return failSetAside ? false : FileSystem::RenameNoReplace(from, to);
  }
  ReadResult ReadAllText(const std::string& path, std::string& out) override {
    return path == ioErrorOn ? ReadResult::IoError : FileSystem::ReadAllText(path, out);
  }
};

/// Puts a file layer in place for the lifetime of the guard.
class FilesOverride {
 public:
  explicit FilesOverride(FileSystem& fs) { Files::Set(&fs); }
  ~FilesOverride() { Files::Set(nullptr); }
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

/// A persistent data directory of the test's own and an engine to clone the progress templates in.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameAssets();
    Files::SetPersistentDataPath(dir.Path());
    Log::Capture(true);
  }
  void TearDown() override { Log::Capture(false); }

  std::string MainFile() const { return GameState::GetSaveFilePath(); }
  std::string BackupFile() const { return GameState::GetSaveFileBackupPath(); }

  /// Clones the real GameState template, as a scene controller does; it loads the save file at once.
  GameState* CloneGameState() {
    Entity* e = Clone(TemplateLibrary::Get("GameState"));
    return e->GetComponent<GameState>();
  }
  GameData* CloneGameData() {
    Entity* e = Clone(TemplateLibrary::Get("GameData"));
    return e->GetComponent<GameData>();
  }

  TempDir dir;
  Engine engine;
};

}  // namespace grondel::testing
