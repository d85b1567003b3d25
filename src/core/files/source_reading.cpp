// The reading loop of every document door. POSIX directly: the standard
// library cannot open without waiting nor tell a pipe from a file.
#include "files/source_reading.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/atomic_file.h"

namespace zrt {
namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 20;
constexpr int kWriterWaitMs = 1000;

SourceRead failed(std::string reason) {
  SourceRead result;
  result.error = std::move(reason);
  return result;
}

SourceRead failed_errno(int error_number) { return failed(system_reason(error_number)); }

// Reads up to `size` bytes into `into`; the count read, or -1 with errno.
long long read_up_to(int fd, char* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(got);
}

// A file that fits is read into one buffer of its size and fed whole.
SourceRead read_whole_regular(int fd, std::size_t size, ByteReader& reader) {
  std::string bytes(size, '\0');
  const long long got = read_up_to(fd, bytes.data(), size);
  if (got < 0) return failed_errno(errno);
  bytes.resize(static_cast<std::size_t>(got));  // a file that shrank meanwhile
  reader.feed(bytes);
  SourceRead result;
  result.ok = true;
  return result;
}

SourceRead read_regular(int fd, std::uint64_t size, ByteReader& reader) {
  if (size <= kWholeReadSize) return read_whole_regular(fd, static_cast<std::size_t>(size), reader);
  SourceRead result;
  result.ok = true;
  if (reader.read_file(fd, size)) return result;
  std::string chunk(kChunkSize, '\0');
  std::uint64_t offset = 0;
  while (true) {
    const long long got = read_up_to(fd, chunk.data(), chunk.size());
    if (got < 0) return failed_errno(errno);
    if (got == 0) break;
    offset += static_cast<std::uint64_t>(got);
    reader.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    if (reader.holds_all_it_keeps() && (offset >= size || reader.skip(size - offset))) break;
  }
  return result;
}

// A named pipe opened without waiting may have no writer yet: a writer that
// was waiting for a reader connects now. Give it a moment to write; a pipe
// that nobody writes then reads as empty instead of waiting for good (once
// a writer is connected, reads wait for its bytes as usual).
void wait_for_writer(int fd) {
  pollfd one{fd, POLLIN, 0};
  while (::poll(&one, 1, kWriterWaitMs) < 0 && errno == EINTR) {
  }
}

}  // namespace

SourceRead read_stream(int fd, ByteReader& reader) {
  // Standard input redirected from a file is that file, from where it stands.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && at <= st.st_size) return read_regular(fd, static_cast<std::uint64_t>(st.st_size - at), reader);
  }
  SourceRead result;
  result.ok = true;
  result.stream = true;
  std::string chunk(kChunkSize, '\0');
  std::size_t total = 0;
  // An endless stream (/dev/zero, a writer that never stops) ends at the
  // bound, as a file of that size would.
  while (!reader.holds_all_it_keeps() && total < kWholeReadSize) {
    // One read at a time: a pipe gives what its writer wrote so far, and
    // the reader may hold all it keeps before the next read would wait.
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed_errno(errno);
    if (n == 0) return result;
    const std::size_t got = std::min(static_cast<std::size_t>(n), kWholeReadSize - total);
    total += got;
    reader.feed(std::string_view(chunk.data(), got));
  }
  result.cut_short = true;
  return result;
}

SourceRead read_source(const std::string& path, SourceAccess access, ByteReader& reader) {
  struct stat st {};
  // Looked at before opening: opening a device can have effects of its own
  // (a serial line raises its control lines).
  if (access == SourceAccess::RegularFiles) {
    if (::stat(path.c_str(), &st) != 0) return failed_errno(errno);
    if (S_ISDIR(st.st_mode)) return failed_errno(EISDIR);
    if (!S_ISREG(st.st_mode)) return failed(std::string(kNotRegularFile));
  }
  // Without O_NONBLOCK, opening a named pipe waits for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return failed_errno(errno);
  SourceRead result;
  if (::fstat(fd, &st) != 0) {
    result = failed_errno(errno);
  } else if (S_ISDIR(st.st_mode)) {
    result = failed_errno(EISDIR);
  } else if (S_ISREG(st.st_mode)) {
    result = read_regular(fd, static_cast<std::uint64_t>(st.st_size), reader);
  } else if (access == SourceAccess::RegularFiles) {
    result = failed(std::string(kNotRegularFile));
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (S_ISFIFO(st.st_mode)) wait_for_writer(fd);
    result = read_stream(fd, reader);
  }
  ::close(fd);
  return result;
}

}  // namespace zrt
