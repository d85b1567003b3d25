#pragma once
// Every waveform file format by name: reading into the document and writing
// it, for the tool and for Data Import / Data Export.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/app_state.h"
#include "files/file_commands.h"
#include "formats/file_format.h"
#include "formats/imported_values.h"

namespace zrt {

/// How a CSV, WAV or NumPy file becomes a document (ignored for native and
/// text files, which carry their own scale).
struct ReadOptions {
  std::optional<std::string> sampling;   // SELECT SCALE sampling text, instead of what the file carries
  std::optional<std::string> amplitude;  // SELECT SCALE amplitude text, instead of what the file carries
  int column = 0;                        // CSV value column from 1 (the time column is 1); 0: the file's own
  int channel = 1;                       // WAV channel from 1
  std::string variable;                  // MATLAB variable or NumPy archive array; empty: the first vector
  std::string column_name;               // CSV value column by its header name, any case
  int resample = 0;                      // CSV: Hz of the grid uneven times are interpolated onto
};

/// The outcome of reading a file into the document.
struct ReadReport {
  std::string error;                  // empty when the file was read
  std::vector<std::string> warnings;  // clamped, dropped and limited values
  int clamped = 0;
  std::size_t dropped = 0;
  bool ok() const { return error.empty(); }
};

/// Decodes a CSV, WAV or NumPy file's bytes (format must be one of them).
DecodedFile decode_value_file(FileFormat format, std::string_view bytes, const ReadOptions& options = {});

/// What a decoded file implies for SELECT SCALE.
ImpliedScale implied_scale(const ImportedValues& wave);

/// Reads `bytes` in `format` into the state's document, reset first as a new
/// document window resets it. Native: refused when the identification text
/// does not match. Text: today's Data Import rule. CSV, WAV, NumPy: the scale
/// is the option texts (read as SELECT SCALE reads them), else what the file
/// carries (limited, with a warning), else the defaults; it becomes the
/// defaults as the dialog's OK would; values become the nearest codes.
/// On an error the document is left reset and empty.
ReadReport read_document(AppState& state, FileFormat format, std::string_view bytes, const ReadOptions& options = {});

/// The values of a decoded file into the state's document, as
/// read_document puts those of the bytes it decodes.
ReadReport read_decoded(AppState& state, const DecodedFile& decoded, const ReadOptions& options = {});

/// Reads the file at `path` as read_document reads its bytes (a MATLAB file
/// is opened by libmatio itself, sparing a copy through memory). nullopt
/// with `error` (the system's reason) when the file cannot be read.
std::optional<ReadReport> read_document_file(AppState& state, FileFormat format, const std::string& path,
                                            const ReadOptions& options, std::string& error);

/// The file image of the document in `format`; nullopt (and `error`) when
/// the format cannot hold it (a WAV file needs a sampling frequency of at
/// least 1 Hz).
std::optional<std::string> document_bytes(FileFormat format, const Document& doc, std::string* error = nullptr);

/// Data Import by the chosen name: a CSV, WAV or NumPy name is read as that
/// format (the file first, then SELECT SCALE; nothing is created when the
/// file is refused or the dialog cancelled), every other name as today.
void data_import_any(AppState& state, FileHost& host);
void import_any_path(AppState& state, FileHost& host, const std::string& path);

/// Data Export by the chosen name: a CSV, WAV or NumPy name is written in
/// that format, every other name as today's text file; the document takes
/// the name either way.
void data_export_any(AppState& state, FileHost& host);
bool export_any_path(AppState& state, FileHost& host, const std::string& path);

}  // namespace zrt
