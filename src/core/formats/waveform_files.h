#pragma once
// Every waveform file format by name, and the one way documents come in
// and go out: Open, Data Import, the editor's FILE argument, Save, Save As,
// Data Export and every command of the tool load and store through here.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/app_state.h"
#include "files/atomic_file.h"
#include "files/source_reading.h"
#include "formats/file_commands.h"
#include "formats/file_format.h"
#include "formats/imported_values.h"

namespace zrt {

/// How a CSV, WAV, NumPy or MATLAB file becomes a document (ignored for native and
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

/// What came of a load.
enum class LoadResult {
  Loaded,      // the document holds the file
  Unreadable,  // the file could not be read (native and text: an empty document was created)
  Mismatch,    // no native file (an empty document was created)
  Refused,     // a CSV, WAV or NumPy file refused; nothing was created
  Cancelled,   // SELECT SCALE was cancelled; nothing was created
};

/// The outcome of reading a file into the document.
struct ReadReport {
  LoadResult result = LoadResult::Loaded;
  std::string error;                  // empty when the file was read
  std::vector<std::string> warnings;  // clamped, dropped and limited values
  int clamped = 0;
  std::size_t dropped = 0;
  bool read_as_delimited = false;  // a .txt file that is not the text data file
  bool ok() const { return error.empty() && result != LoadResult::Cancelled; }
};

/// The reason given for a native file whose identification text differs.
inline constexpr std::string_view kNativeMismatch =
    "not a ZRT770 waveform data file (identification text does not match)";

/// Where a document is read from: a named file, an open stream (standard
/// input) or bytes in memory. `name` becomes the document's name and is the
/// name the host's reports carry.
struct DocumentSource {
  std::string name;
  SourceAccess access = SourceAccess::RegularFiles;
  int stream_fd = -1;
  std::optional<std::string_view> bytes;

  /// The editor reads regular files only; the tool also pipes and devices.
  static DocumentSource file(std::string path, SourceAccess access = SourceAccess::RegularFiles);
  static DocumentSource stream(int fd, std::string name);
  static DocumentSource memory(std::string_view bytes, std::string name = {});
};

/// The reader of a CSV, WAV or NumPy file as its bytes arrive (format must
/// be one of them). Every value format is read through this one reader.
std::unique_ptr<ValueReader> make_value_reader(FileFormat format, const ReadOptions& options = {});

/// Decodes a CSV, WAV or NumPy file's bytes (format must be one of them).
DecodedFile decode_value_file(FileFormat format, std::string_view bytes, const ReadOptions& options = {});

/// What a decoded file implies for SELECT SCALE.
ImpliedScale implied_scale(const ImportedValues& wave);

/// The one load of a document. Native (Open): the document is created
/// titled `source.name` and read; a file that cannot be read or does not
/// match leaves it empty, else saved 1 and the counter raised. Text (Data
/// Import): created and read; unreadable gives 0 Hz and 0 V; the counter is
/// raised. CSV, WAV, NumPy (Data Import): the file is decoded first (nothing
/// is created when it is refused), then the scale: the option texts (read as
/// SELECT SCALE reads them) replace what the file carries, the rest goes
/// through SELECT SCALE when the host shows it (nothing created on CANCEL),
/// else as carried; then
/// the document is created and filled with the nearest codes, the counter
/// raised, the warnings reported. The host hears of every failure.
ReadReport load_document(AppState& state, const DocumentSource& source, FileFormat format, const ReadOptions& options,
                         FileHost& host);

/// load_document of `bytes` with no questions (the carried scale taken as
/// it is) and no reports.
ReadReport read_document(AppState& state, FileFormat format, std::string_view bytes, const ReadOptions& options = {});

/// The file image of the document in `format`; nullopt (and `error`) when
/// the format cannot hold it (a WAV file needs a sampling frequency of at
/// least 1 Hz).
std::optional<std::string> document_bytes(FileFormat format, const Document& doc, std::string* error = nullptr);

/// The one store of a document: its bytes in `format` written to `path`
/// through the saving path (write_file_atomically, flushed as asked). False
/// with `error` on failure, the previous file kept. The saved flag and the
/// document's name are the commands' to change.
bool store_document(const AppState& state, const std::string& path, FileFormat format, Flush flush,
                    std::string* error = nullptr);

}  // namespace zrt
