#pragma once

#include <string>
#include <string_view>

namespace grondel {

/// File access for the persistent data directory. Game code goes through Files::Get(); tests may put a
/// wrapper in place that fails on purpose.
class FileSystem {
 public:
  /// NotRegular: a directory, a device, a FIFO or a socket (also through a symlink), which is never
  /// opened for reading so that it cannot block or stream without end. TooLarge: more than `MAX_READ_BYTES`.
  enum class ReadResult { Ok, NotFound, IoError, NotRegular, TooLarge };
  /// What a path names, following symlinks (a dangling one is Missing).
  enum class Kind { Missing, RegularFile, Other };

  /// Far above any file the game reads whole: a save record is under 1 KiB.
  static constexpr size_t MAX_READ_BYTES = 1 << 20;

  virtual ~FileSystem() = default;
  virtual bool Exists(const std::string& path);
  /// True when the file is gone afterwards (also when it never existed).
  virtual bool Delete(const std::string& path);
  /// Renames, replacing `to` if it exists (atomically on one file system).
  virtual bool Rename(const std::string& from, const std::string& to);
  /// Reads a regular file of at most MAX_READ_BYTES whole; never blocks on a FIFO or a device.
  virtual ReadResult ReadAllText(const std::string& path, std::string& out);
  virtual Kind KindOf(const std::string& path);
  /// Renames only if nothing has the name `to` yet; false when something has it or the rename fails.
  virtual bool RenameNoReplace(const std::string& from, const std::string& to);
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

  /// Why a file cannot be written at `path` (its directory is missing, or the name is taken by something
  /// other than a regular file, which a rename would replace); empty when it can.
  static std::string CheckOutputFile(const std::string& path);
};

}  // namespace grondel
