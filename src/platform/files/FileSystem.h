#pragma once

#include <string>
#include <string_view>

namespace grondel {

/// File access for the persistent data directory. Game code goes through Files::Get(); tests may put a
/// wrapper in place that fails on purpose.
class FileSystem {
 public:
  enum class ReadResult { Ok, NotFound, IoError };

  virtual ~FileSystem() = default;
  virtual bool Exists(const std::string& path);
  /// True when the file is gone afterwards (also when it never existed).
  virtual bool Delete(const std::string& path);
  /// Renames, replacing `to` if it exists (atomically on one file system).
  virtual bool Rename(const std::string& from, const std::string& to);
  virtual ReadResult ReadAllText(const std::string& path, std::string& out);
  /// Writes the whole text; with `sync` the data is flushed to the disk before this returns.
  virtual bool WriteAllText(const std::string& path, std::string_view text, bool sync);
  /// Flushes the directory that holds `path` to the disk, so that renames in it are kept after a crash.
  virtual bool SyncDirectoryOf(const std::string& path);

  /// Writes a temporary file beside `path`, flushes it to the disk, then renames it over `path`: the file
  /// holds either its old or its new complete text at every moment.
  bool WriteDurably(const std::string& path, std::string_view text);
};

class Files {
 public:
  static FileSystem& Get();
  /// Puts another implementation in place (null: the real one). The caller keeps ownership.
  static void Set(FileSystem* fileSystem);

  /// The persistent data directory, without a trailing slash.
  static const std::string& PersistentDataPath();
  /// Uses this directory (created if missing) instead of the platform's.
  static void SetPersistentDataPath(std::string directory);
};

}  // namespace grondel
