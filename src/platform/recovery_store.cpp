#include "recovery_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "files/atomic_file.h"

namespace zrt {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordEnding = ".record";
constexpr std::string_view kLockEnding = ".lock";

std::string join(const std::string& folder, std::string_view name) {
  return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

// An exclusive lock on `path` without waiting; the descriptor or -1.
int try_lock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int flush_path(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  const int failure = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return failure;
}

std::string fresh_id() {
  std::random_device device;
  const unsigned long long word = (static_cast<unsigned long long>(device()) << 32) | device();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", word);
  return std::to_string(::getpid()) + "-" + hex;
}

// The id that a file of the record folder belongs to, empty for none:
// "ID.record", "ID.lock" or a temporary ".ID.record.tmp-PID-RANDOM".
std::string id_of(std::string_view name) {
  if (name.ends_with(kRecordEnding)) return std::string(name.substr(0, name.size() - kRecordEnding.size()));
  if (name.ends_with(kLockEnding)) return std::string(name.substr(0, name.size() - kLockEnding.size()));
  const std::string mark = std::string(kRecordEnding) + ".tmp-";
  const auto at = name.find(mark);
  if (name.starts_with('.') && at != std::string_view::npos && at > 1) return std::string(name.substr(1, at - 1));
  return {};
}

}  // namespace

std::string recovery_folder(const char* xdg_state_home, const char* home) {
  if (xdg_state_home && xdg_state_home[0] == '/') return join(xdg_state_home, "zrt770");
  if (home && home[0] != '\0') return join(join(home, ".local/state"), "zrt770");
  return {};
}

OwnRecord::OwnRecord(std::string folder, const std::string& id, int lock_fd)
    : folder_(std::move(folder)),
      record_path_(join(folder_, id + std::string(kRecordEnding))),
      lock_path_(join(folder_, id + std::string(kLockEnding))),
      lock_fd_(lock_fd) {}

std::unique_ptr<OwnRecord> OwnRecord::create(const std::string& folder, std::string& error) {
  if (folder.empty()) {
    error = "no folder for recovery records (neither XDG_STATE_HOME nor HOME is set)";
    return nullptr;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder + ": " + ec.message();
    return nullptr;
  }
  ::chmod(folder.c_str(), 0700);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string id = fresh_id();
    const std::string lock = join(folder, id + std::string(kLockEnding));
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = file_failure_text(lock, FileAction::Write, system_reason(errno));
      return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      error = file_failure_text(lock, FileAction::Write, system_reason(errno));
      ::close(fd);
      ::unlink(lock.c_str());
      return nullptr;
    }
    return std::unique_ptr<OwnRecord>(new OwnRecord(folder, id, fd));
  }
  error = "no free name for a recovery record in " + folder;
  return nullptr;
}

OwnRecord::~OwnRecord() {
  remove();
  ::unlink(lock_path_.c_str());
  ::close(lock_fd_);
}

bool OwnRecord::write(std::string_view bytes, std::string& error) {
  if (!write_file_atomically(record_path_, bytes, &error)) return false;
  // The rename is done; the data and the folder's entry go to the disk now,
  // so that a power cut finds this record or the one before it.
  int failure = flush_path(record_path_, O_RDONLY);
  if (failure == 0) failure = flush_path(folder_, O_RDONLY | O_DIRECTORY);
  if (failure != 0) error = system_reason(failure);
  return failure == 0;
}

void OwnRecord::remove() {
  if (::unlink(record_path_.c_str()) == 0) flush_path(folder_, O_RDONLY | O_DIRECTORY);
}

ClaimedRecord::ClaimedRecord(std::string record_path, std::string lock_path, int lock_fd)
    : record_path_(std::move(record_path)), lock_path_(std::move(lock_path)), lock_fd_(lock_fd) {}

ClaimedRecord::ClaimedRecord(ClaimedRecord&& other) noexcept
    : record_path_(std::move(other.record_path_)),
      lock_path_(std::move(other.lock_path_)),
      lock_fd_(std::exchange(other.lock_fd_, -1)) {}

ClaimedRecord& ClaimedRecord::operator=(ClaimedRecord&& other) noexcept {
  if (this != &other) {
    release();
    record_path_ = std::move(other.record_path_);
    lock_path_ = std::move(other.lock_path_);
    lock_fd_ = std::exchange(other.lock_fd_, -1);
  }
  return *this;
}

ClaimedRecord::~ClaimedRecord() { release(); }

void ClaimedRecord::release() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
  lock_fd_ = -1;
}

bool ClaimedRecord::read(std::string& bytes, std::size_t max_bytes, std::string& error) const {
  auto read = read_regular_file(record_path_, max_bytes + 1);
  if (!read) {
    // read_regular_file gives no reason: ask the file system for it.
    struct stat st {};
    if (::stat(record_path_.c_str(), &st) != 0) {
      error = system_reason(errno);
    } else if (!S_ISREG(st.st_mode)) {
      error = "not a regular file";
    } else {
      std::string reason;
      read = read_whole_file(record_path_, &reason, max_bytes + 1);
      if (!read) error = reason;
    }
    if (!read) return false;
  }
  bytes = std::move(*read);
  return true;
}

void ClaimedRecord::discard() {
  ::unlink(record_path_.c_str());
  ::unlink(lock_path_.c_str());
  release();
}

std::vector<ClaimedRecord> claim_abandoned_records(const std::string& folder) {
  std::vector<ClaimedRecord> claimed;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return claimed;
  std::set<std::string> ids;
  std::vector<std::string> names;
  for (const auto& entry : it) {
    names.push_back(entry.path().filename().string());
    if (std::string id = id_of(names.back()); !id.empty()) ids.insert(std::move(id));
  }
  for (const std::string& id : ids) {
    const std::string lock = join(folder, id + std::string(kLockEnding));
    const int fd = try_lock(lock);
    if (fd < 0) continue;  // its editor runs
    const std::string record_name = id + std::string(kRecordEnding);
    for (const std::string& name : names) {
      long pid = 0;
      if (is_temporary_of(name, record_name, pid)) ::unlink(join(folder, name).c_str());
    }
    const std::string record = join(folder, record_name);
    struct stat st {};
    if (::lstat(record.c_str(), &st) != 0) {
      ::unlink(lock.c_str());
      ::close(fd);
      continue;
    }
    claimed.emplace_back(record, lock, fd);
  }
  return claimed;
}

}  // namespace zrt
