#pragma once
// The chunk layout of a RIFF/WAVE file, checked before a decoder sees it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zrt {

/// Reads up to `count` bytes at `offset` into `out`; returns how many it read.
using ReadAt = std::function<std::size_t(std::uint64_t offset, char* out, std::size_t count)>;

/// Why a RIFF/WAVE file of `size` bytes has a chunk no decoder can walk in
/// bounded time: a chunk before the data chunk that runs past the end of
/// the file, or a sub-chunk of a LIST chunk that runs past the end of that
/// LIST chunk. nullopt for a sound layout and for bytes that are not
/// RIFF/WAVE. A data chunk of size 0 or 0xFFFFFFFF (left by streaming
/// writers) or running past the end (a file cut short) ends the walk, and
/// a chunk after the data chunk may run past the end of a file cut short.
std::optional<std::string> riff_layout_fault(const ReadAt& read, std::uint64_t size);
std::optional<std::string> riff_layout_fault(std::string_view bytes);

}  // namespace zrt
