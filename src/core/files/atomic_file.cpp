// Whole-file reading and the safe-saving path. The standard library has no
// owner, link count, effective access check or flush to the disk, so this
// one file speaks POSIX directly.
#include "files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <random>
#include <system_error>

namespace zrt {
namespace fs = std::filesystem;

namespace {

// Only the start of the target's name goes into a temporary's name, so that
// a target whose name has the longest length a folder allows still gets a
// temporary of a legal length.
constexpr std::size_t kNameStart = 64;
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr int kMaxLinkDepth = 40;

bool fail(std::string* error, int error_number) {
  if (error != nullptr) *error = system_reason(error_number);
  return false;
}

// Closes `fd` and keeps the first failure's errno (close can report the
// write error of a network file system).
int close_keeping(int fd, int first_error) {
  const int closed = ::close(fd);
  if (first_error != 0) return first_error;
  return closed == 0 ? 0 : errno;
}

// Writes all of `bytes` at `offset` (or at the current position when
// `offset` is negative); 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes, off_t offset = -1) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t want = std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30);
    const ssize_t n = offset < 0 ? ::write(fd, bytes.data() + done, want)
                                 : ::pwrite(fd, bytes.data() + done, want, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string temporary_prefix(std::string_view target_name) {
  std::string prefix = ".";
  prefix += target_name.substr(0, kNameStart);
  prefix += kTemporaryMark;
  return prefix;
}

// Follows symbolic links of the last component (a dangling one gives the
// path it names), so that the file is replaced, not the link.
std::optional<fs::path> resolve_links(fs::path path, int& error_number) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) {
      error_number = ec.value();
      return std::nullopt;
    }
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  error_number = ELOOP;
  return std::nullopt;
}

// A temporary whose writer no longer runs was left by a killed save; it is
// removed when it is ours (same target, same owner).
void remove_stale_temporaries(const fs::path& folder, std::string_view target_name) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  const long self = static_cast<long>(::getpid());
  for (const auto& entry : it) {
    long pid = 0;
    const std::string name = entry.path().filename().string();
    if (!is_temporary_of(name, target_name, pid) || pid == self) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlink(entry.path().c_str());
  }
}

// Creates a new temporary beside `target`; -1 with errno on failure.
int create_temporary(const fs::path& target, mode_t mode, fs::path& temporary) {
  std::random_device device;
  std::uniform_int_distribution<unsigned> pick(0, 0xFFFFFFu);
  const fs::path folder = target.parent_path();
  const std::string prefix = temporary_prefix(target.filename().string()) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 16; ++attempt) {
    char hex[8];
    const auto end = std::to_chars(hex, hex + sizeof hex, pick(device), 16).ptr;
    temporary = folder / (prefix + std::string(hex, end));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

enum class RenameResult { Done, Failed, NoTemporary };

// 0, or the errno of flushing `fd` when asked to.
int flush_file(int fd, Flush flush) {
  if (flush == Flush::No) return 0;
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// The folder's entries to the disk, so that a renamed or new name survives
// a power cut.
int flush_folder(const fs::path& folder, Flush flush) {
  if (flush == Flush::No) return 0;
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  return close_keeping(fd, flush_file(fd, flush));
}

// The new content goes to a temporary that takes the previous file's mode
// (and, for root, its owner) and replaces the target in one step: a reader
// sees the old file or the complete new one, and a kill leaves the target
// whole. Without Flush::ToDisk no fsync: it would cost more than the rest
// of a `convert` (about 12 ms on ext4), and a kill or a full disk is caught
// without it; ext4 orders the data of a file renamed over another before
// the rename.
RenameResult save_by_rename(const fs::path& target, std::string_view bytes, const struct stat* previous,
                            Flush flush, std::string* error, int& create_error) {
  remove_stale_temporaries(target.parent_path().empty() ? fs::path(".") : target.parent_path(),
                           target.filename().string());
  fs::path temporary;
  const int fd = create_temporary(target, previous != nullptr ? 0600 : 0666, temporary);
  if (fd < 0) {
    create_error = errno;
    fail(error, create_error);
    return RenameResult::NoTemporary;
  }
  int failure = write_all(fd, bytes);
  if (failure == 0 && previous != nullptr) {
    // Owner first: a change of owner clears the set-user and set-group bits.
    if (::geteuid() == 0 && ::fchown(fd, previous->st_uid, previous->st_gid) != 0) failure = errno;
    if (failure == 0 && ::fchmod(fd, previous->st_mode & 07777) != 0) failure = errno;
  }
  if (failure == 0) failure = flush_file(fd, flush);
  failure = close_keeping(fd, failure);
  if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    fail(error, failure);
    return RenameResult::Failed;
  }
  // The target is already replaced: a folder that cannot be flushed is told,
  // though the new content stands.
  if (const int folder_failure = flush_folder(target.parent_path(), flush); folder_failure != 0) {
    fail(error, folder_failure);
    return RenameResult::Failed;
  }
  return RenameResult::Done;
}

// Overwrites the file itself, so its links, owner and mode stay. The bytes
// past the old end go first: when they do not fit (a full disk, a size
// limit) the file is cut back to its old length and nothing of it was
// changed. The rest overwrites blocks the file already has.
bool overwrite_in_place(const fs::path& target, std::string_view bytes, Flush flush, std::string* error) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(error, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(error, close_keeping(fd, errno));
  const auto old_size = static_cast<std::size_t>(st.st_size);
  const std::size_t kept = std::min(old_size, bytes.size());
  int failure = write_all(fd, bytes.substr(kept), static_cast<off_t>(kept));
  if (failure != 0) {
    if (::ftruncate(fd, static_cast<off_t>(old_size)) != 0) {
      // nothing more can be done; the reason of the write is the one to tell
    }
    return fail(error, close_keeping(fd, failure));
  }
  failure = write_all(fd, bytes.substr(0, kept), 0);
  if (failure == 0 && bytes.size() < old_size && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    failure = errno;
  }
  if (failure == 0) failure = flush_file(fd, flush);
  failure = close_keeping(fd, failure);
  return failure == 0 ? true : fail(error, failure);
}

// Devices and pipes (/dev/null, /dev/stdout, a FIFO) cannot be replaced by a
// rename: the bytes are written into them as they are.
bool write_through(const fs::path& target, std::string_view bytes, std::string* error) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(error, errno);
  const int failure = close_keeping(fd, write_all(fd, bytes));
  return failure == 0 ? true : fail(error, failure);
}

bool may_write(const fs::path& target, std::string* error) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return true;
  return fail(error, errno);
}

}  // namespace

std::string system_reason(int error_number) { return std::generic_category().message(error_number); }

std::string file_failure_text(std::string_view path, FileAction action, std::string_view reason) {
  std::string text(path);
  switch (action) {
    case FileAction::Read: text += ": cannot read: "; break;
    case FileAction::Write: text += ": cannot write: "; break;
    case FileAction::Open: text += ": cannot open: "; break;
  }
  text += reason;
  return text;
}

std::optional<std::string> read_whole_file(const std::string& path, std::string* error, std::size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);  // read-only: never creates the file
  if (fd < 0) {
    fail(error, errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail(error, EISDIR);
    return std::nullopt;
  }
  std::string bytes;
  if (S_ISREG(st.st_mode)) bytes.reserve(std::min(max_bytes, static_cast<std::size_t>(st.st_size)));
  char chunk[65536];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail(error, close_keeping(fd, errno));
      return std::nullopt;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
      ::close(fd);
      if (error != nullptr) *error = "larger than the " + std::to_string(max_bytes) + " bytes read whole";
      return std::nullopt;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes) {
  // Looked at before opening: opening a device can have effects of its own
  // (a serial line raises its control lines).
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes(max_bytes, '\0');
  std::size_t got = 0;
  while (got < max_bytes) {
    const ssize_t n = ::read(fd, bytes.data() + got, max_bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* error, Flush flush) {
  if (path.empty()) return fail(error, ENOENT);
  if (fs::path(path).filename().empty()) return fail(error, EISDIR);
  int link_error = 0;
  const auto resolved = resolve_links(fs::path(path), link_error);
  if (!resolved) return fail(error, link_error);
  const fs::path& target = *resolved;
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return fail(error, errno);
    int unused = 0;
    return save_by_rename(target, bytes, nullptr, flush, error, unused) == RenameResult::Done;
  }
  if (S_ISDIR(st.st_mode)) return fail(error, EISDIR);
  if (!S_ISREG(st.st_mode)) return write_through(target, bytes, error);
  if (!may_write(target, error)) return false;
  const bool owned = st.st_uid == ::geteuid() || ::geteuid() == 0;
  if (st.st_nlink > 1 || !owned) return overwrite_in_place(target, bytes, flush, error);
  int create_error = 0;
  const RenameResult result = save_by_rename(target, bytes, &st, flush, error, create_error);
  // A writable file in a folder the user may not write: as a shell
  // redirection would, the file itself is overwritten.
  if (result == RenameResult::NoTemporary && (create_error == EACCES || create_error == EPERM)) {
    return overwrite_in_place(target, bytes, flush, error);
  }
  return result == RenameResult::Done;
}

bool is_temporary_of(std::string_view file_name, std::string_view target_name, long& pid) {
  const std::string prefix = temporary_prefix(target_name);
  if (file_name.size() <= prefix.size() || file_name.substr(0, prefix.size()) != prefix) return false;
  const std::string_view rest = file_name.substr(prefix.size());
  const char* const end = rest.data() + rest.size();
  const auto [after_pid, pid_error] = std::from_chars(rest.data(), end, pid);
  if (pid_error != std::errc() || pid <= 0 || after_pid == end || *after_pid != '-') return false;
  unsigned random = 0;
  const auto [after_random, random_error] = std::from_chars(after_pid + 1, end, random, 16);
  return random_error == std::errc() && after_random == end;
}

}  // namespace zrt
