#pragma once
// The one loop that reads a document's file or stream into a format's
// reader, in bounded memory whatever the input's size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrt {

/// A format's reader as the bytes arrive. It keeps at most what a document
/// takes (131072 values and the header) and counts the rest where the
/// format says how much was dropped.
class ByteReader {
 public:
  /// The next bytes of the input, in order.
  virtual void feed(std::string_view chunk) = 0;
  /// True once it keeps all it will keep: further bytes would only be
  /// counted, or are ignored, or the input is refused already.
  virtual bool holds_all_it_keeps() const = 0;
  /// `count` bytes of a regular file are left unread behind what was fed;
  /// true when the reader takes their number instead of their bytes (its
  /// count follows from the size), false to be fed them.
  virtual bool skip(std::uint64_t /*count*/) { return false; }
  /// A regular file too large to be read whole, for a reader that seeks in
  /// it itself (libsndfile); true when it read it, false to be fed chunks.
  virtual bool read_file(int /*fd*/, std::uint64_t /*size*/) { return false; }
  virtual ~ByteReader() = default;
};

/// Whether only regular files are read (the editor: a pipe, device or
/// folder is a file that cannot be read, and opening never waits) or also
/// streams (the tool: a pipe or device is read up to what the reader keeps).
enum class SourceAccess { RegularFiles, Streams };

/// How the reading went.
struct SourceRead {
  bool ok = false;         // false: `error` says why nothing was read
  std::string error;       // the system's reason, or "not a regular file"
  bool stream = false;     // a pipe or device, not a regular file
  bool cut_short = false;  // a stream left unread once the reader held all it keeps
};

/// A regular file up to this size is read with one read into one buffer
/// sized from the file's size, and fed whole; a larger one in chunks.
inline constexpr std::size_t kWholeReadSize = std::size_t{64} << 20;

/// The reason given for a pipe, device or socket where only regular files
/// are read.
inline constexpr std::string_view kNotRegularFile = "not a regular file";

/// Reads `path` (opened read-only and without waiting, nothing created) into
/// `reader`. A regular file is read to its end (or as far as the reader
/// needs, its size telling the rest); a stream until its end, until the
/// reader holds all it keeps, or for kWholeReadSize bytes at most.
SourceRead read_source(const std::string& path, SourceAccess access, ByteReader& reader);

/// Reads the open stream `fd` (standard input) into `reader` as
/// read_source reads a pipe, or as a regular file when it is one (from its
/// current position); `fd` stays open.
SourceRead read_stream(int fd, ByteReader& reader);

}  // namespace zrt
