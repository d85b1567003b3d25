#include "formats/riff_chunks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zrt {
namespace {

constexpr std::uint64_t kHeader = 8;

struct ChunkHeader {
  std::string id;
  std::uint64_t size = 0;
};

std::optional<ChunkHeader> read_header(const ReadAt& read, std::uint64_t offset, bool big_endian) {
  std::array<char, kHeader> raw{};
  if (read(offset, raw.data(), raw.size()) != raw.size()) return std::nullopt;
  std::uint64_t size = 0;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<unsigned char>(raw[static_cast<std::size_t>(big_endian ? 4 + i : 7 - i)]);
    size = (size << 8) | byte;
  }
  return ChunkHeader{std::string(raw.data(), 4), size};
}

// The chunk's id in quotes when it is printable text, for messages.
std::string chunk_name(const std::string& id) {
  const bool printable = std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
  return printable ? "\"" + id + "\" chunk" : "chunk";
}

// Chunks start on even offsets: an odd size is followed by a pad byte.
std::uint64_t padded(std::uint64_t size) { return size + (size & 1); }

// The sub-chunks of the LIST chunk at `offset` of `size` bytes (as the LIST
// claims), read as far as `end` (the file may end first).
std::optional<std::string> list_fault(const ReadAt& read, std::uint64_t offset, std::uint64_t size,
                                      std::uint64_t end, bool big_endian) {
  const std::uint64_t list_end = offset + kHeader + size;
  std::uint64_t at = offset + kHeader + 4;  // past the list type
  while (at + kHeader <= std::min(list_end, end)) {
    const auto sub = read_header(read, at, big_endian);
    if (!sub) return std::nullopt;
    if (at + kHeader + sub->size > list_end) {
      return "a sub-chunk at byte " + std::to_string(at) + " claims " + std::to_string(sub->size) +
             " bytes, past the end of its LIST chunk at byte " + std::to_string(offset);
    }
    at += kHeader + padded(sub->size);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> riff_layout_fault(const ReadAt& read, std::uint64_t size) {
  std::array<char, 12> head{};
  if (size < head.size() || read(0, head.data(), head.size()) != head.size()) return std::nullopt;
  const std::string_view form(head.data(), 4);
  if ((form != "RIFF" && form != "RIFX") || std::string_view(head.data() + 8, 4) != "WAVE") return std::nullopt;
  const bool big_endian = form == "RIFX";
  bool after_data = false;
  std::uint64_t at = head.size();
  while (at + kHeader <= size) {
    const auto chunk = read_header(read, at, big_endian);
    if (!chunk) return std::nullopt;
    const bool runs_past = at + kHeader + chunk->size > size;
    if (chunk->id == "data") {
      if (chunk->size == 0 || chunk->size == 0xFFFFFFFF || runs_past) return std::nullopt;
      after_data = true;
    } else if (runs_past && !after_data) {
      return "its " + chunk_name(chunk->id) + " at byte " + std::to_string(at) + " claims " +
             std::to_string(chunk->size) + " bytes, past the end of the file (" + std::to_string(size) + " bytes)";
    }
    if (chunk->id == "LIST") {
      if (auto fault = list_fault(read, at, chunk->size, size, big_endian)) return fault;
    }
    at += kHeader + padded(chunk->size);
  }
  return std::nullopt;
}

std::optional<std::string> riff_layout_fault(std::string_view bytes) {
  const ReadAt read = [bytes](std::uint64_t offset, char* out, std::size_t count) -> std::size_t {
    if (offset >= bytes.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(count, bytes.size() - offset);
    std::memcpy(out, bytes.data() + offset, n);
    return n;
  };
  return riff_layout_fault(read, bytes.size());
}

}  // namespace zrt
