#pragma once
// Whole-file reading and crash-safe writing.
#include <optional>
#include <string>
#include <string_view>

namespace zrt {

/// Reads the whole file, opened read-only. nullopt when it cannot be read.
std::optional<std::string> read_whole_file(const std::string& path);

/// Writes `bytes` to a temporary file in the target's folder, flushes and
/// closes it, and renames it over `path` (one step within a folder). The
/// replacement keeps the previous file's permissions; a symbolic link is
/// followed. On failure the previous file is kept, the temporary is removed,
/// and `error` receives a reason.
bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace zrt
