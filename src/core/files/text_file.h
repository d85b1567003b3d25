#pragma once
// The text data file (".txt"): a header line and the samples as voltages.
#include <string>
#include <string_view>

#include "document/app_state.h"

namespace zrt {

std::string text_file_bytes(const Document& doc);

/// Fills a freshly reset document from text file bytes (never fails: an empty
/// text gives an empty document with 0 Hz and 0 V). With an amplitude range
/// of 0 every sample becomes code 0.
void parse_text_file(std::string_view bytes, Document& doc);

/// Reads `path` read-only; false only when the file cannot be read (the
/// document then keeps 0 Hz and 0 V, as for an empty file; `error` gets
/// the reason).
bool read_text_file(const std::string& path, Document& doc, std::string* error = nullptr);

/// Writes atomically as write_native_file does; does not touch the saved flag.
bool write_text_file(const std::string& path, const Document& doc, std::string* error = nullptr);

/// True when the last four characters are ".txt" in any mix of case.
bool has_text_extension(std::string_view path);

}  // namespace zrt
