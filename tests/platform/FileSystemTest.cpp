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
  EXPECT_FALSE(fs.Exists(path + ".tmp"));
}

TEST(FileSystem, FailedDurableWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.Path("save.dat");
  Files::Get().WriteDurably(path, "old");
  struct FailingWrites : FileSystem {
    bool WriteAllText(const std::string&, std::string_view, bool) override { return false; }
  } failing;
  EXPECT_FALSE(failing.WriteDurably(path, "new"));
  std::string text;
  Files::Get().ReadAllText(path, text);
  EXPECT_EQ(text, "old");
}

TEST(FileSystem, PersistentDataPathCanBeSet) {
  TempDir dir;
  Files::SetPersistentDataPath(dir.Path("nested/dir/"));
  EXPECT_EQ(Files::PersistentDataPath(), dir.Path("nested/dir"));
  EXPECT_TRUE(std::filesystem::is_directory(Files::PersistentDataPath()));
}

}  // namespace
}  // namespace grondel::testing
