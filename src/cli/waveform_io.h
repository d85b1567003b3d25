#pragma once
// Reading and writing a waveform file chosen by its name, with the tool's
// error lines: the shared part of `info` and `convert`.
#include <string>

#include "document/app_state.h"

namespace zrt::cli {

enum class FileFormat { Native, Text };

/// Text for a path whose last four characters are ".txt" in any case.
FileFormat format_of(const std::string& path);

/// Resets the document as a new document window does (empty, saved 1, the
/// start-up sampling frequency and amplitude range) and reads `path` into it
/// as Open (native) or Data Import (text) would. On failure prints the error
/// line and returns kExitFailed: an unreadable file, or a native file whose
/// identification text does not match. kExitOk on success.
int load_waveform(const std::string& path, AppState& state);

/// Writes the document to `path` as Save As (native) or Data Export (text)
/// would; the previous file stays as it was on failure. Prints the error
/// line and returns kExitFailed on failure.
int store_waveform(const std::string& path, AppState& state);

/// The shortest decimal text that reads back as the same float ("15", "0.15").
std::string shortest_float_text(float value);

}  // namespace zrt::cli
