// Saving and reading as the real program meets them: the system's reason in
// every message, files the user may not write, a full disk, hard links.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>

#include <string>
#include <vector>

#include "cli_test_support.h"

namespace {

using namespace zrt::test;

class Saving : public CliTest {
 protected:
  void expect_every_writer_keeps_the_previous_file(const fs::path& disk, const std::string& reason);
};

const std::string kNativeThree = std::string(ZRT_TEST_DATA) + "/native_three_samples.dat";
constexpr uid_t kNobody = 65534;

TEST_F(Saving, EveryFailureSaysWhatAndWhy) {
  write_file(file("out.dat"), "previous");
  fs::create_directory(file("folder.dat"));
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string error;  // the whole line after "zrt770: "
  };
  const Case cases[] = {
      {{"info", "missing.dat"}, "", "missing.dat: cannot read: No such file or directory"},
      {{"info", "folder.dat"}, "", "folder.dat: cannot read: Is a directory"},
      {{"convert", "missing.txt", "out.dat"}, "", "missing.txt: cannot read: No such file or directory"},
      {{"convert", kNativeThree, "folder.dat"}, "", "folder.dat: cannot write: Is a directory"},
      {{"convert", kNativeThree, "none/out.txt"}, "", "none/out.txt: cannot write: No such file or directory"},
      {{"generate", "sine", "-o", "folder.dat"}, "", "folder.dat: cannot write: Is a directory"},
      {{"run", "missing.zrt"}, "", "missing.zrt: cannot read: No such file or directory"},
      {{"run", "-"}, "new\nsave-as folder.dat\n", "-:2: folder.dat: cannot write: Is a directory"},
      {{"run", "-"}, "import missing.txt\n", "-:1: missing.txt: cannot read: No such file or directory"},
      {{"run", "-"}, "import missing.csv\n", "-:1: missing.csv: cannot read: No such file or directory"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args, c.script);
    EXPECT_EQ(r.status, 1) << c.error;
    EXPECT_EQ(r.err, "zrt770: " + c.error + "\n");
  }
  EXPECT_EQ(read_file(file("out.dat")), "previous");
}

TEST_F(Saving, AHardLinkedTargetKeepsItsLinks) {
  write_file(file("out.dat"), "previous");
  fs::create_hard_link(file("out.dat"), file("twin.dat"));
  const ToolRun r = run({"convert", kNativeThree, "out.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(file("twin.dat")), read_file(kNativeThree));
  EXPECT_EQ(fs::hard_link_count(file("out.dat")), 2u);
}

// An ordinary user may not replace a write-protected file, a file of
// someone else, or create one in a folder of someone else. As root the
// cases run as `nobody`.
TEST_F(Saving, WriteProtectionIsKept) {
  const bool root = ::geteuid() == 0;
  const fs::path home = dir_ / "home";
  fs::create_directory(home);
  if (root) {
    if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") != 0) {
      GTEST_SKIP() << "running as root and setpriv cannot switch to the user nobody";
    }
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    prefix_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  write_file(home / "protected.dat", "protected");
  fs::permissions(home / "protected.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (root) {
    ASSERT_EQ(::chown((home / "protected.dat").c_str(), kNobody, kNobody), 0);
  }
  fs::create_directory(home / "closed");
  fs::permissions(home / "closed", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  write_file(home / "unreadable.dat", read_file(kNativeThree));
  fs::permissions(home / "unreadable.dat", fs::perms::none);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  std::vector<Case> cases = {
      {{"convert", kNativeThree, "home/protected.dat"}, "home/protected.dat: cannot write: Permission denied"},
      {{"convert", kNativeThree, "home/closed/new.dat"}, "home/closed/new.dat: cannot write: Permission denied"},
      {{"generate", "sine", "-o", "home/protected.dat"}, "home/protected.dat: cannot write: Permission denied"},
      {{"info", "home/unreadable.dat"}, "home/unreadable.dat: cannot read: Permission denied"},
  };
  if (root) {
    // A file of root's in the user's own folder, 0644.
    write_file(home / "roots.dat", "root's");
    cases.push_back({{"convert", kNativeThree, "home/roots.dat"}, "home/roots.dat: cannot write: Permission denied"});
  }
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.error;
    EXPECT_EQ(r.err, "zrt770: " + c.error + "\n");
  }
  EXPECT_EQ(read_file(home / "protected.dat"), "protected");
  EXPECT_FALSE(fs::exists(home / "closed/new.dat"));
  if (root) {
    struct stat st {};
    ASSERT_EQ(::stat((home / "roots.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(read_file(home / "roots.dat"), "root's");
  }
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(home)) ++entries;
  EXPECT_EQ(entries, root ? 4u : 3u);  // nothing new, no temporary
}

// Every writer on a disk that is full, or under a file-size limit: exit 1
// with the system's reason, the previous file as it was, nothing left
// behind. `prefix` sets the limit for the program; `disk` is its folder.
void Saving::expect_every_writer_keeps_the_previous_file(const fs::path& disk, const std::string& reason) {
  const fs::path big = file("big.dat");
  write_file(disk / "prev.dat", "previous");
  write_file(disk / "linked.dat", "previous");
  fs::create_hard_link(disk / "linked.dat", disk / "twin.dat");
  const std::string d = disk.string() + "/";
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string target;
  };
  const Case cases[] = {
      {{"convert", big.string(), d + "prev.dat"}, "", d + "prev.dat"},
      {{"convert", big.string(), d + "linked.dat"}, "", d + "linked.dat"},
      {{"convert", big.string(), d + "prev.dat.txt"}, "", d + "prev.dat.txt"},
      {{"convert", big.string(), d + "new.csv"}, "", d + "new.csv"},
      {{"convert", big.string(), d + "new.wav"}, "", d + "new.wav"},
      {{"convert", big.string(), d + "new.npy"}, "", d + "new.npy"},
      {{"generate", "sine", "length=131072", "-o", d + "prev.dat"}, "", d + "prev.dat"},
      {{"run", "-"}, "open " + big.string() + "\nsave-as " + d + "prev.dat\n", "-:2: " + d + "prev.dat"},
      {{"plot", big.string(), "-o", d + "plot.pdf"}, "", d + "plot.pdf"},
      {{"plot", big.string(), "-o", d + "plot.png"}, "", d + "plot.png"},
  };
  write_file(disk / "plot.pdf", "previous");
  write_file(disk / "plot.png", "previous");
  for (const auto& c : cases) {
    const ToolRun r = run(c.args, c.script);
    EXPECT_EQ(r.status, 1) << c.target;
    EXPECT_EQ(r.err, "zrt770: " + c.target + ": cannot write: " + reason + "\n");
  }
  for (const char* name : {"prev.dat", "twin.dat", "plot.pdf", "plot.png"}) {
    EXPECT_EQ(read_file(disk / name), "previous") << name;
  }
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(disk)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"linked.dat", "plot.pdf", "plot.png", "prev.dat", "twin.dat"}));
}

TEST_F(Saving, AFileSizeLimitKeepsThePreviousFiles) {
  ASSERT_EQ(run({"generate", "sine", "length=131072", "-o", "big.dat"}).status, 0);
  fs::create_directory(dir_ / "limited");
  prefix_ = "ulimit -f 8; ";
  expect_every_writer_keeps_the_previous_file(dir_ / "limited", "File too large");
}

TEST_F(Saving, AFullDiskKeepsThePreviousFiles) {
  ASSERT_EQ(run({"generate", "sine", "length=131072", "-o", "big.dat"}).status, 0);
  const fs::path disk = dir_ / "disk";
  fs::create_directory(disk);
  if (::mount("zrt-test", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root and a mount namespace that allows it)";
  }
  const std::unique_ptr<const fs::path, void (*)(const fs::path*)> unmount(
      &disk, [](const fs::path* p) { ::umount2(p->c_str(), MNT_DETACH); });
  expect_every_writer_keeps_the_previous_file(disk, "No space left on device");
  // The same disk read-only: a small file does not fit either.
  ASSERT_EQ(::mount("zrt-test", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
  for (const char* name : {"prev.dat", "new.dat"}) {
    const std::string target = (disk / name).string();
    const ToolRun r = run({"convert", kNativeThree, target});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zrt770: " + target + ": cannot write: Read-only file system\n");
  }
  EXPECT_EQ(read_file(disk / "prev.dat"), "previous");
}

// Two plots into one name at once: both succeed, and the file is the whole
// of one of them.
TEST_F(Saving, TwoPlotsIntoOneNameAtOnce) {
  ASSERT_EQ(run({"generate", "dc", "ampl=0%", "length=100", "-o", "low.dat"}).status, 0);
  ASSERT_EQ(run({"generate", "sine", "length=100", "-o", "wave.dat"}).status, 0);
  std::set<std::string> alone;
  for (const char* in : {"low.dat", "wave.dat"}) {
    ASSERT_EQ(run({"plot", in, "-o", std::string(in) + ".png", "--page-width", "600"}).status, 0);
    alone.insert(read_file(file(std::string(in) + ".png")));
  }
  ASSERT_EQ(alone.size(), 2u);
  const std::string bin = quoted(ZRT770_BIN);
  for (int pair = 0; pair < 6; ++pair) {
    const std::string command = "cd " + quoted(dir_.string()) + " && (" + bin +
                                " plot low.dat -o same.png --page-width 600 & a=$!; " + bin +
                                " plot wave.dat -o same.png --page-width 600 & b=$!; wait $a && wait $b) 2>stderr";
    EXPECT_EQ(std::system(command.c_str()), 0) << read_file(file("stderr"));
    EXPECT_EQ(alone.count(read_file(file("same.png"))), 1u);
  }
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 8u);  // low, wave, their plots, same.png, stdin, stdout, stderr
}

}  // namespace
