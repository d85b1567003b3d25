#pragma once
// Whole-file reading and crash-safe writing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zrt {

/// Most bytes read of one file: far beyond any waveform file (a native file
/// of 131072 samples is about 512 KiB, a text file about 1.5 MiB), and a
/// bound on the memory an endless input such as a device or pipe can take.
inline constexpr std::size_t kReadLimit = std::size_t{64} << 20;

/// Reads the file, opened read-only, up to its end or `max_bytes` bytes,
/// whichever comes first. nullopt when it cannot be read.
std::optional<std::string> read_whole_file(const std::string& path, std::size_t max_bytes = kReadLimit);

/// Writes `bytes` to a temporary file in the target's folder, flushes and
/// closes it, and renames it over `path` (one step within a folder). The
/// replacement keeps the previous file's permissions; a symbolic link is
/// followed. On failure the previous file is kept, the temporary is removed,
/// and `error` receives a reason.
bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace zrt
