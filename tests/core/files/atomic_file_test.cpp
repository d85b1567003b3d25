#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Root replacing a file of someone else's gives it back to its owner.
TEST(AtomicFile, AReplacementByRootKeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempFolder folder;
  const std::string path = folder.file("theirs.dat");
  folder.write("theirs.dat", "old");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
  ASSERT_TRUE(write_file_atomically(path, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  EXPECT_EQ(TempFolder::read(path), "new");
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

TEST(AtomicFile, ReadingFailuresCarryTheSystemsReasonAndCreateNothing) {
  TempFolder folder;
  folder.write("plain", "x");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {folder.file("missing"), "No such file or directory"},
      {folder.path().string(), "Is a directory"},
      {folder.file("plain/below"), "Not a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(read_whole_file(c.path, &error).has_value()) << c.path;
    EXPECT_EQ(error, c.reason) << c.path;
  }
  EXPECT_EQ(folder.entries(), 1u);
  EXPECT_EQ(file_failure_text("w.dat", FileAction::Read, "Is a directory"), "w.dat: cannot read: Is a directory");
  EXPECT_EQ(file_failure_text("w.dat", FileAction::Write, "Permission denied"),
            "w.dat: cannot write: Permission denied");
}

// Every name sees the new content: the file is overwritten in place, growing
// and shrinking, instead of a new file taking one of its names.
TEST(AtomicFile, KeepsTheHardLinksOfTheTarget) {
  TempFolder folder;
  folder.write("wave.dat", "0123456789");
  fs::create_hard_link(folder.file("wave.dat"), folder.file("other.dat"));
  for (const std::string bytes : {"a longer content than before", "short"}) {
    std::string error;
    ASSERT_TRUE(write_file_atomically(folder.file("wave.dat"), bytes, &error)) << error;
    EXPECT_EQ(TempFolder::read(folder.file("other.dat")), bytes);
    EXPECT_EQ(fs::hard_link_count(folder.file("wave.dat")), 2u);
  }
  EXPECT_EQ(folder.entries(), 2u);
}

TEST(AtomicFile, TemporaryNamesAreRecognisedWithTheirWriter) {
  long pid = 0;
  EXPECT_TRUE(is_temporary_of(".wave.dat.tmp-4242-1a2b3c", "wave.dat", pid));
  EXPECT_EQ(pid, 4242);
  for (const char* name : {".wave.dat.tmp-4242-", ".wave.dat.tmp--1-ab", ".wave.dat.tmp-42x-ab", ".wave.dat.tmp-42-xyz",
                           ".other.dat.tmp-42-ab", "wave.dat.tmp-42-ab", ".wave.dat"}) {
    EXPECT_FALSE(is_temporary_of(name, "wave.dat", pid)) << name;
  }
}

// A temporary left by a writer that was killed goes with the next save of
// the same target; one of a writer that still runs, or of another target,
// stays.
TEST(AtomicFile, RemovesStaleTemporariesOfTheSameTarget) {
  TempFolder folder;
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = ".wave.dat.tmp-" + std::to_string(gone) + "-abc";
  const std::string running = ".wave.dat.tmp-" + std::to_string(::getppid()) + "-abc";
  const std::string other = ".other.dat.tmp-" + std::to_string(gone) + "-abc";
  for (const auto& name : {stale, running, other}) folder.write(name, "part");
  ASSERT_TRUE(write_file_atomically(folder.file("wave.dat"), "new"));
  EXPECT_FALSE(fs::exists(folder.file(stale)));
  EXPECT_TRUE(fs::exists(folder.file(running)));
  EXPECT_TRUE(fs::exists(folder.file(other)));
}

// The full disk as a file-size limit, in a child so that the limit ends with
// it: nothing written past the limit replaces or damages the previous file,
// whether it is replaced by a rename or overwritten in place (hard link).
TEST(AtomicFile, ASaveThatDoesNotFitKeepsThePreviousFile) {
  TempFolder folder;
  const std::string old_bytes(3000, 'o');
  folder.write("single.dat", old_bytes);
  folder.write("linked.dat", old_bytes);
  fs::create_hard_link(folder.file("linked.dat"), folder.file("link2.dat"));
  for (const char* name : {"single.dat", "linked.dat", "new.dat"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::string error;
      const bool written = write_file_atomically(folder.file(name), std::string(10000, 'n'), &error);
      ::_exit(!written && error == "File too large" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
  }
  EXPECT_EQ(TempFolder::read(folder.file("single.dat")), old_bytes);
  EXPECT_EQ(TempFolder::read(folder.file("link2.dat")), old_bytes);
  EXPECT_EQ(folder.entries(), 3u);  // no new file, no temporary
}

}  // namespace
}  // namespace zrt
