#pragma once
// Whole-file reading and the one safe-saving path every writer uses.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zrt {

/// Most bytes read_whole_file reads: far beyond any waveform file (a native
/// file of 131072 samples is about 512 KiB, a text file about 1.5 MiB).
/// Documents are read through read_source, which has no such limit.
inline constexpr std::size_t kReadLimit = std::size_t{64} << 20;

/// Whether a save waits until its bytes are on the disk: the editor's saves
/// flush the file and its folder (a power cut right after a save then keeps
/// the new file); the tool keeps the speed of `cp`.
enum class Flush { No, ToDisk };

/// The system's words for an errno value ("No such file or directory").
std::string system_reason(int error_number);

enum class FileAction { Read, Write, Open };

/// The one wording of a failed file operation: "PATH: cannot read: REASON"
/// (or "cannot write", "cannot open").
std::string file_failure_text(std::string_view path, FileAction action, std::string_view reason);

/// Reads the file, opened read-only, to its end. nullopt when it cannot be
/// read; `error` then gets the system's reason ("Permission denied", "Is a
/// directory"), or says that it holds more than `max_bytes`.
std::optional<std::string> read_whole_file(const std::string& path, std::string* error = nullptr,
                                           std::size_t max_bytes = kReadLimit);

/// Reads at most `max_bytes` of `path` only when it is a regular file. The
/// file is opened without blocking, so a named pipe, a device or a folder
/// under that name gives nullopt at once, as a missing file does.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes);

/// Saves `bytes` as `path`; the only way the program replaces a file. A
/// target the user may not write is refused ("Permission denied"), as are
/// folders. A new file or a file of one link that the user owns is written
/// to a temporary beside it (unique name, checked complete) that is then
/// renamed over it, keeping its mode; a file with more than one hard link,
/// one owned by someone else, or one in a folder the user may not write is
/// overwritten in place once the new content is known to fit (the bytes
/// past its old end are written first), so links, owner and mode stay. A
/// symbolic link is followed; devices and pipes are written as they are.
/// Stale temporaries of the same target are removed first. On failure the
/// previous file is kept, nothing is left behind, and `error` receives the
/// system's reason ("No space left on device"). With Flush::ToDisk the new
/// content and the folder entry that names it are on the disk before it
/// returns true.
bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                           Flush flush = Flush::No);

/// True for the name of a temporary that the saving of `target_name` creates
/// (".NAME.tmp-PID-RANDOM"); `pid` gets the writer's process id.
bool is_temporary_of(std::string_view file_name, std::string_view target_name, long& pid);

}  // namespace zrt
