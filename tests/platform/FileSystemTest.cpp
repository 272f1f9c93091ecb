/*
 * Exercises file operations on real files in temporary directories: plain reads and writes,
 * durable replacement, the check of output paths, and the persistent data path. Expected failures
 * are reported through return values, so the tests compare results and then look at the disk to
 * see what was left behind.
 */
#include <gtest/gtest.h>

#include "platform/files/FileSystem.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

TEST(FileSystem, WholeTextRoundTripAndMissingFiles) {
  TempDir dir;
  FileSystem& fs = Files::Get();
  const std::string path = dir.Path("a.txt");
  std::string text;
  EXPECT_EQ(fs.ReadAllText(path, text), FileSystem::ReadResult::NotFound);
  EXPECT_FALSE(fs.Exists(path));
  ASSERT_TRUE(fs.WriteAllText(path, "hello", false));
  EXPECT_TRUE(fs.Exists(path));
  EXPECT_EQ(fs.ReadAllText(path, text), FileSystem::ReadResult::Ok);
  EXPECT_EQ(text, "hello");
  ASSERT_TRUE(fs.Rename(path, dir.Path("b.txt")));
  EXPECT_FALSE(fs.Exists(path));
  EXPECT_TRUE(fs.Delete(dir.Path("b.txt")));
  EXPECT_TRUE(fs.Delete(dir.Path("b.txt"))) << "deleting a missing file is fine";
}

TEST(FileSystem, DurableWriteReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  FileSystem& fs = Files::Get();
  const std::string path = dir.Path("save.dat");
  ASSERT_TRUE(fs.WriteDurably(path, "old"));
  ASSERT_TRUE(fs.WriteDurably(path, "new text"));
  std::string text;
  fs.ReadAllText(path, text);
  EXPECT_EQ(text, "new text");
  // The temporary file lies next to the target and must be gone once the write has succeeded.
  EXPECT_FALSE(fs.Exists(path + ".tmp"));
}

TEST(FileSystem, FailedDurableWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.Path("save.dat");
  Files::Get().WriteDurably(path, "old");
  // Overrides only the plain write and inherits WriteDurably, so the failure strikes inside the
  // durable write before the old file is replaced.
  struct FailingWrites : FileSystem {
    bool WriteAllText(const std::string&, std::string_view, bool) override { return false; }
  } failing;
  EXPECT_FALSE(failing.WriteDurably(path, "new"));
  std::string text;
  Files::Get().ReadAllText(path, text);
  EXPECT_EQ(text, "old");
}

// Outputs the command line names (screenshots, recordings) and whole-file writes never replace what is not
// a regular file: as root, a rename over a device node replaces it.
TEST(FileSystem, OutputsReplaceOnlyRegularFilesInAnExistingDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("folder"));
  std::filesystem::create_symlink("/dev/null", dir.Path("device-link"));
  // The stream is a temporary, so the file is written and closed at the end of this statement.
  std::ofstream(dir.Path("old.png")) << "old";
  struct Case {
    std::string path;
    // Doubles as the switch between the two branches below: an empty text expects success.
    const char* problem;  // part of the reason; empty: writable
  };
  const Case cases[] = {
      {dir.Path("new.png"), ""},
      {dir.Path("old.png"), ""},
      {dir.Path("folder"), "is not a regular file"},
      {dir.Path("device-link"), "is not a regular file"},
      {"/dev/null", "is not a regular file"},
      {dir.Path("missing/new.png"), "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string problem = Files::CheckOutputFile(c.path);
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      // The check and the write must agree: a path that is reported as a problem is also refused
      // by the write itself.
      EXPECT_FALSE(Files::Get().WriteDurably(c.path, "x"));
    }
  }
  // After the refused writes the folder is still a folder and the link still a link, so neither
  // was replaced.
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("folder")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("device-link")));
}

TEST(FileSystem, PersistentDataPathCanBeSet) {
  TempDir dir;
  // Neither directory exists yet, so both have to be created, and the trailing slash is dropped
  // from the stored path.
  Files::SetPersistentDataPath(dir.Path("nested/dir/"));
  EXPECT_EQ(Files::PersistentDataPath(), dir.Path("nested/dir"));
  EXPECT_TRUE(std::filesystem::is_directory(Files::PersistentDataPath()));
}

}  // namespace
}  // namespace grondel::testing
