#pragma once
// Reading and writing a waveform file chosen by its name (or `-` for
// standard input and output, in the format --format names), with the tool's
// error and warning lines: the shared part of the file commands.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "document/app_state.h"
#include "formats/file_format.h"
#include "formats/waveform_files.h"

namespace zrt::cli {

using zrt::FileFormat;

/// `-` as a file name: standard input or output.
inline constexpr std::string_view kStandardStream = "-";

/// The format of `path`: `given` (the --format value) for `-`, else by name;
/// `-` without --format is native.
FileFormat format_of(const std::string& path, std::optional<FileFormat> given);

/// Checks the --format option (`text`, when given): a format word, and a `-`
/// among `paths` for it to name the format of. False after printing the
/// usage error; `format` is the value otherwise.
bool read_format_option(std::string_view command, const std::optional<std::string>& text,
                        std::initializer_list<std::string> paths, std::optional<FileFormat>& format);

/// The format's word as `info` prints it.
std::string_view format_name(FileFormat format);

/// How `path` is named in messages: "standard input"/"standard output" for `-`.
std::string display_name(const std::string& path, bool output);

/// The options a CSV, WAV or NumPy file may need, as the command line gives
/// them: --sampling, --amplitude-range, --column, --channel, --variable,
/// --resample.
struct ValueFileOptions {
  std::optional<std::string> sampling;
  std::optional<std::string> amplitude_range;
  std::optional<std::string> column;
  std::optional<std::string> channel;
  std::optional<std::string> variable;
  std::optional<std::string> resample;
};

/// Registers the options on a command that reads a waveform file.
void add_value_file_options(CLI::App& command, ValueFileOptions& options);

/// The options checked (nullopt after the usage error for a malformed
/// --column or --channel), with the warnings for scale texts the dialog
/// would not take as written.
std::optional<ReadOptions> read_value_file_options(std::string_view command, const ValueFileOptions& options);

/// Reads `path` into the document through load_document, as Open (native)
/// or Data Import (the other formats) would, printing a warning line for
/// each clamped, dropped or limited value. `-`, pipes and devices are read
/// as streams, stopping once the document holds all it keeps. On failure
/// prints the error line and returns kExitFailed: an unreadable file, a
/// native file whose identification text does not match, a CSV, WAV or
/// NumPy file that is refused. kExitOk on success. `read_as` (when given)
/// gets the format the file was read as: csv for a .txt file that is not
/// the text data file.
int load_waveform(const std::string& path, AppState& state, FileFormat format, const ReadOptions& options = {},
                  FileFormat* read_as = nullptr);
int load_waveform(const std::string& path, AppState& state);

/// Writes the document to `path` through store_document, as Save As
/// (native) or Data Export (the other formats) would, unflushed as `cp`
/// writes; the previous file stays as it was on failure. Prints the error
/// line and returns kExitFailed on failure.
int store_waveform(const std::string& path, AppState& state, FileFormat format);
int store_waveform(const std::string& path, AppState& state);

/// Writes `bytes` to `path` through the saving path, or to standard output
/// for `-`; prints the error line and returns kExitFailed on failure.
int store_bytes(const std::string& path, std::string_view bytes);

/// The warning lines for a waveform that is probably not what the user
/// meant: no samples, a sampling frequency or an amplitude range of 0.
void warn_if_empty_or_zero(const std::string& path, const Document& doc, FileFormat format);

/// True when the sampling frequency or the amplitude range is 0.
bool has_zero_scale(const Document& doc);

}  // namespace zrt::cli
