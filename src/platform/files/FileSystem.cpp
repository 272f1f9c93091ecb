#include "platform/files/FileSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"

namespace grondel {
namespace {

FileSystem realFileSystem;
FileSystem* current = nullptr;
std::string persistentPath;
#ifdef __EMSCRIPTEN__
/// The page mounts its IndexedDB folder here before the program starts (web/pre.js).
constexpr const char* WEB_SAVE_DIRECTORY = "/save";
#endif

}  // namespace

bool FileSystem::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool FileSystem::Delete(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // Removing a missing file sets no error, so the test is on `ec` and not on what remove returns.
  return !ec;
}

bool FileSystem::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

FileSystem::ReadResult FileSystem::ReadAllText(const std::string& path, std::string& out) {
  // Look before opening: opening a FIFO blocks until a writer comes, and a device may never end.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? ReadResult::NotFound : ReadResult::IoError;
  if (!S_ISREG(info.st_mode)) return ReadResult::NotRegular;
  // O_NONBLOCK still guards the moment between the look and the open, should the name change meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? ReadResult::NotFound : ReadResult::IoError;
  // A FIFO opens at once with O_NONBLOCK, so the descriptor itself is checked again before
  // anything is read from it.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadResult::NotRegular;
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return ReadResult::IoError;
    }
    if (n == 0) break;
    // The file may grow while it is read, so the limit is on what is read, not on the size looked at.
    if (text.size() + static_cast<size_t>(n) > MAX_READ_BYTES) {
      ::close(fd);
      // Exactly 1,048,576 bytes still pass: 64 full buffers of 16,384 reach the limit and the next
      // read returns 0. One byte more ends here.
      return ReadResult::TooLarge;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // Handed over at the end, so `out` keeps its old content on every failure above.
  out = std::move(text);
  return ReadResult::Ok;
}

FileSystem::Kind FileSystem::KindOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? Kind::Missing : Kind::Other;
  return S_ISREG(info.st_mode) ? Kind::RegularFile : Kind::Other;
}

bool FileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
#ifndef __EMSCRIPTEN__
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the flag: look, then rename (nothing else writes these names meanwhile).
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0 || errno != ENOENT) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileSystem::WriteAllText(const std::string& path, std::string_view text, bool sync) {
  // O_TRUNC empties an existing file at once, so a later failure loses the old text; WriteDurably
  // therefore passes a temporary name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < text.size()) {
    // write may take less than asked: if 4 of 10 bytes go, the next round starts at offset 4 with
    // 6 left.
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  bool ok = !sync || ::fsync(fd) == 0;
  // close stands first so that it runs even after a failed fsync; its own error counts too.
  ok = (::close(fd) == 0) && ok;
  return ok;
}

bool FileSystem::SyncDirectoryOf(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // In the page the data directory is a copy in memory of a folder kept in IndexedDB: this sends what
  // was written and renamed there to the browser's storage (the page's grondelSyncSaves, in web/pre.js).
  (void)path;
  EM_ASM(Module.grondelSyncSaves());
  return true;
#endif
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool FileSystem::WriteDurably(const std::string& path, std::string_view text) {
  // The rename would replace whatever has the name: a directory, a device, a FIFO are not ours to replace.
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  const std::string temporary = path + ".tmp";
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete text.
  if (!WriteAllText(temporary, text, true)) {
    Delete(temporary);
    return false;
  }
  if (!Rename(temporary, path)) {
    Delete(temporary);
    return false;
  }
  SyncDirectoryOf(path);
  return true;
}

FileSystem& Files::Get() { return current ? *current : realFileSystem; }

void Files::Set(FileSystem* fileSystem) { current = fileSystem; }

const std::string& Files::PersistentDataPath() {
  if (persistentPath.empty()) {
#ifdef __EMSCRIPTEN__
    persistentPath = WEB_SAVE_DIRECTORY;
    return persistentPath;
#endif
    if (char* pref = SDL_GetPrefPath("Grondel", "Grondel")) {
      persistentPath = pref;
      SDL_free(pref);
      while (!persistentPath.empty() && persistentPath.back() == '/') persistentPath.pop_back();
    } else {
      persistentPath = ".";
      Log::Warning("no persistent data directory (", SDL_GetError(), "); using the current directory");
    }
  }
  return persistentPath;
}

void Files::SetPersistentDataPath(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) Log::Error("cannot create the data directory ", directory, ": ", ec.message());
  persistentPath = std::move(directory);
}

std::string Files::CheckOutputFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path target(path);
  const auto status = std::filesystem::symlink_status(target, ec);
  // symlink_status looks at the link itself, so a symlink is refused even if it points to a
  // regular file.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return "\"" + path + "\" exists and is not a regular file; it is not replaced";
  }
  const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
  if (!std::filesystem::is_directory(parent, ec)) return "the directory \"" + parent.string() + "\" does not exist";
  if (::access(parent.c_str(), W_OK | X_OK) != 0) return "cannot write into \"" + parent.string() + "\"";
  return {};
}

}  // namespace grondel
