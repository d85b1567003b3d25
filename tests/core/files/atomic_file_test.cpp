#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files_test_support.h"

namespace zrt {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(AtomicFile, ReplacesTheTargetAndKeepsItsPermissions) {
  TempFolder folder;
  const std::string path = folder.file("wave.dat");
  folder.write("wave.dat", "old contents that are longer than the new ones");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  ASSERT_TRUE(write_file_atomically(path, "new", &error)) << error;
  EXPECT_EQ(TempFolder::read(path), "new");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folder.entries(), 1u);  // no temporary left behind
}

TEST(AtomicFile, CreatesANewFileWithBinaryBytes) {
  TempFolder folder;
  const std::string bytes("a\0b\r\nc\xff", 7);
  ASSERT_TRUE(write_file_atomically(folder.file("new.bin"), bytes));
  EXPECT_EQ(TempFolder::read(folder.file("new.bin")), bytes);
  EXPECT_EQ(read_whole_file(folder.file("new.bin")), bytes);
}

// A name of the longest length a folder allows leaves no room for a longer
// temporary name beside it: it is written (and replaced) all the same.
TEST(AtomicFile, WritesANameOfTheLongestLength) {
  TempFolder folder;
  const std::string name = std::string(251, 'w') + ".dat";
  for (const char* bytes : {"first", "second"}) {
    std::string error;
    ASSERT_TRUE(write_file_atomically(folder.file(name), bytes, &error)) << error;
    EXPECT_EQ(TempFolder::read(folder.file(name)), bytes);
  }
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
  TempFolder folder;
  folder.write("real.dat", "old");
  fs::create_symlink(folder.file("real.dat"), folder.file("link.dat"));
  ASSERT_TRUE(write_file_atomically(folder.file("link.dat"), "new"));
  EXPECT_TRUE(fs::is_symlink(folder.file("link.dat")));
  EXPECT_EQ(TempFolder::read(folder.file("real.dat")), "new");
}

// A device such as /dev/null (or /dev/stdout) is written into, never replaced
// by a rename, which as root would turn it into a regular file.
TEST(AtomicFile, WritesIntoADeviceWithoutReplacingIt) {
  TempFolder folder;
  fs::create_symlink("/dev/null", folder.file("sink"));
  ASSERT_TRUE(write_file_atomically(folder.file("sink"), "bytes"));
  ASSERT_TRUE(write_file_atomically("/dev/null", "bytes"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(folder.file("sink")));
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(AtomicFile, FailureKeepsWhatWasThereAndLeavesNoTemporary) {
  TempFolder folder;
  fs::create_directory(folder.path() / "taken");
  folder.write("taken/inside", "kept");
  const std::string paths[] = {folder.file("taken"), folder.file("missing/wave.dat"), folder.path().string() + "/"};
  for (const auto& path : paths) {
    std::string error;
    EXPECT_FALSE(write_file_atomically(path, "new", &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  EXPECT_EQ(TempFolder::read(folder.file("taken/inside")), "kept");
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(AtomicFile, ReadingAMissingFileCreatesNothing) {
  TempFolder folder;
  EXPECT_FALSE(read_whole_file(folder.file("missing")).has_value());
  EXPECT_FALSE(read_whole_file(folder.path().string()).has_value());
  EXPECT_EQ(folder.entries(), 0u);
}

}  // namespace
}  // namespace zrt
