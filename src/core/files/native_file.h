#pragma once
// The native waveform data file (".dat").
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "numtext/number_text.h"  // saturate_to_int, saturate_to_float

namespace zrt {

/// The exact bytes of the native file for the open document.
std::string native_file_bytes(const Document& doc);

/// Fills a freshly reset document from native file bytes. Returns false on an
/// identification mismatch (the document is then left as it was).
bool parse_native_file(std::string_view bytes, Document& doc);

/// Reads `path` (read-only, nothing is created). False when the file cannot
/// be read (`error` gets the reason) or does not match; the document then
/// stays as it was.
bool read_native_file(const std::string& path, Document& doc, std::string* error = nullptr);

/// Writes the document to `path` through a temporary file that replaces the
/// target only when complete. Sets saved := 1 only on success. Returns false
/// (and leaves any previous file untouched) on failure; `error` gets a reason.
bool write_native_file(const std::string& path, Document& doc, std::string* error = nullptr);

/// Reads one header field: up to "," or the end, blanks skipped, "=" discards
/// what was gathered; parsed by parse_quantity. Advances `pos`. The gathered
/// text is bounded; a longer value is cut.
double read_header_field(std::string_view bytes, std::size_t& pos);

/// Longest header value gathered; the rest of a longer value is skipped.
inline constexpr std::size_t kHeaderFieldLimit = 256;

/// The 19-byte identification text that begins every native file.
inline constexpr std::string_view kNativeIdentification = "ZRT770 ARBITRARY : ";

}  // namespace zrt
