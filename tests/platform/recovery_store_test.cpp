#include "recovery_store.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_folder.h"

namespace zrt {
namespace {

namespace fs = std::filesystem;

std::size_t files_in(const fs::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(RecoveryStore, FolderFollowsXdgStateHome) {
  EXPECT_EQ(recovery_folder("/s", "/home/u"), "/s/zrt770");
  EXPECT_EQ(recovery_folder(nullptr, "/home/u"), "/home/u/.local/state/zrt770");
  EXPECT_EQ(recovery_folder("", "/home/u"), "/home/u/.local/state/zrt770");
  EXPECT_EQ(recovery_folder("relative", "/home/u"), "/home/u/.local/state/zrt770");
  EXPECT_EQ(recovery_folder(nullptr, nullptr), "");
}

TEST(RecoveryStore, OwnRecordIsWrittenWholeAndGoesAtTheEnd) {
  test::TempFolder tmp;
  const std::string folder = tmp.file("state/zrt770");
  std::string error;
  std::string path;
  {
    auto own = OwnRecord::create(folder, error);
    ASSERT_TRUE(own) << error;
    path = own->path();
    EXPECT_FALSE(fs::exists(path)) << "nothing is written before the first change";
    ASSERT_TRUE(own->write("first", error)) << error;
    ASSERT_TRUE(own->write("second", error)) << error;
    EXPECT_EQ(test::TempFolder::read(path), "second");
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(claim_abandoned_records(folder).empty()) << "this editor's own record is not offered";
    own->remove();
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(own->write("third", error)) << error;
  }
  EXPECT_EQ(files_in(folder), 0u) << "no record or lock after the normal end";
}

TEST(RecoveryStore, RecordOfARunningEditorIsNotTaken) {
  test::TempFolder tmp;
  const std::string folder = tmp.file("zrt770");
  int ready[2], finish[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(finish), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto own = OwnRecord::create(folder, error);
    if (!own || !own->write("child's", error)) ::_exit(1);
    char c = 'r';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    if (::read(finish[0], &c, 1) != 1) ::_exit(1);
    ::_exit(0);  // a kill: no destructor removes the record
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_TRUE(claim_abandoned_records(folder).empty()) << "the other editor still runs";
  ASSERT_EQ(::write(finish[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);

  auto claimed = claim_abandoned_records(folder);
  ASSERT_EQ(claimed.size(), 1u);
  EXPECT_TRUE(claim_abandoned_records(folder).empty()) << "a claimed record is nobody else's";
  std::string bytes, error;
  ASSERT_TRUE(claimed[0].read(bytes, 100, error)) << error;
  EXPECT_EQ(bytes, "child's");
  claimed.clear();  // kept for later
  claimed = claim_abandoned_records(folder);
  ASSERT_EQ(claimed.size(), 1u);
  claimed[0].discard();
  EXPECT_EQ(files_in(folder), 0u);
}

TEST(RecoveryStore, KilledEditorsLeftoversAreTidied) {
  test::TempFolder tmp;
  const std::string folder = tmp.path().string();
  tmp.write("1-aa.lock", "");                   // killed before its first write
  tmp.write(".2-bb.record.tmp-2-abc", "half");  // killed during its first write
  tmp.write("3-cc.record", "whole");            // a record, lock file gone
  tmp.write(".3-cc.record.tmp-9-def", "half");  // and a temporary of it
  tmp.write("notes.txt", "not ours");
  auto claimed = claim_abandoned_records(folder);
  ASSERT_EQ(claimed.size(), 1u);
  EXPECT_EQ(claimed[0].path(), tmp.file("3-cc.record"));
  EXPECT_TRUE(fs::exists(tmp.file("notes.txt")));
  EXPECT_FALSE(fs::exists(tmp.file("1-aa.lock")));
  EXPECT_FALSE(fs::exists(tmp.file(".2-bb.record.tmp-2-abc")));
  EXPECT_FALSE(fs::exists(tmp.file(".3-cc.record.tmp-9-def")));
}

TEST(RecoveryStore, UnreadableAndHugeRecordsSayWhy) {
  test::TempFolder tmp;
  fs::create_directory(tmp.file("4-dd.record"));
  tmp.write("5-ee.record", std::string(300, 'x'));
  auto claimed = claim_abandoned_records(tmp.path().string());
  ASSERT_EQ(claimed.size(), 2u);
  std::string bytes, error;
  EXPECT_FALSE(claimed[0].read(bytes, 100, error));
  EXPECT_EQ(error, "not a regular file");
  ASSERT_TRUE(claimed[1].read(bytes, 100, error));
  EXPECT_EQ(bytes.size(), 101u) << "a larger file shows as larger than the limit";
}

}  // namespace
}  // namespace zrt
