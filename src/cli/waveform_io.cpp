#include "waveform_io.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli_common.h"
#include "document/document.h"
#include "files/atomic_file.h"
#include "scale_options.h"

namespace zrt::cli {

namespace {

bool write_standard_output(std::string_view bytes, std::string& reason) {
  std::fflush(stdout);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The most value columns a CSV row may have, and libsndfile's channel limit.
constexpr int kMaxColumn = 64;
constexpr int kMaxChannel = 1024;

}  // namespace

FileFormat format_of(const std::string& path, std::optional<FileFormat> given) {
  if (path == kStandardStream) return given.value_or(FileFormat::Native);
  return format_from_name(path);
}

bool read_format_option(std::string_view command, const std::optional<std::string>& text,
                        std::initializer_list<std::string> paths, std::optional<FileFormat>& format) {
  format.reset();
  if (!text) return true;
  format = format_from_word(*text);
  if (!format) {
    usage_error(command, "--format " + in_quotes(*text) + " is not a format (native, text, csv, wav, npy, mat or npz)");
    return false;
  }
  for (const std::string& path : paths) {
    if (path == kStandardStream) return true;
  }
  usage_error(command, "--format names the format of '-' (standard input or output), and no file is '-'");
  return false;
}

std::string_view format_name(FileFormat format) { return format_word(format); }

std::string display_name(const std::string& path, bool output) {
  if (path != kStandardStream) return path;
  return output ? "standard output" : "standard input";
}

void add_value_file_options(CLI::App& command, ValueFileOptions& options) {
  command.add_option("--sampling", options.sampling,
                     "CSV, WAV, NumPy: SELECT SCALE sampling frequency text (hertz), instead of the file's");
  command.add_option("--amplitude-range", options.amplitude_range,
                     "CSV, WAV, NumPy: SELECT SCALE amplitude range text (volts), instead of the file's");
  command
      .add_option("--column", options.column,
                  "CSV: the value column, from 1 (the file's own columns), or its header name (any case); "
                  "default: the first value column")
      ->type_name("N|NAME");
  command
      .add_option("--resample", options.resample,
                  "CSV: read uneven time steps interpolated linearly onto a grid of HZ hertz (read as --sampling)")
      ->type_name("HZ");
  command.add_option("--channel", options.channel, "WAV: the channel, from 1 (default 1)");
  command.add_option("--variable", options.variable,
                     "MATLAB, NumPy archive: the variable or array to read (default: the first numeric vector)");
}

std::optional<ReadOptions> read_value_file_options(std::string_view command, const ValueFileOptions& options) {
  ReadOptions read;
  read.sampling = options.sampling;
  read.amplitude = options.amplitude_range;
  if (options.column) {
    const bool digits =
        !options.column->empty() && options.column->find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
      const auto column = read_number_option(command, "--column", *options.column, 1, kMaxColumn);
      if (!column) return std::nullopt;
      read.column = *column;
    } else {
      read.column_name = *options.column;
    }
  }
  if (options.resample) read.resample = read_resample_text(*std::make_unique<AppState>(), *options.resample);
  if (options.channel) {
    const auto channel = read_number_option(command, "--channel", *options.channel, 1, kMaxChannel);
    if (!channel) return std::nullopt;
    read.channel = *channel;
  }
  if (options.variable) {
    if (options.variable->empty()) {
      usage_error(command, "--variable needs the name of a variable or array");
      return std::nullopt;
    }
    read.variable = *options.variable;
  }
  if (options.sampling || options.amplitude_range) {
    const auto fresh = std::make_unique<AppState>();
    warn_about_scale_texts(*fresh, options.sampling, options.amplitude_range);
  }
  return read;
}

int load_waveform(const std::string& path, AppState& state, FileFormat format, const ReadOptions& options,
                  FileFormat* read_as) {
  const std::string name = display_name(path, false);
  // Pipes and devices are read as streams, up to what the document keeps.
  const DocumentSource source = path == kStandardStream ? DocumentSource::stream(STDIN_FILENO, name)
                                                        : DocumentSource::file(path, SourceAccess::Streams);
  // The tool asks nothing: a CSV, WAV or NumPy file's carried scale is taken
  // as it is (the options replace it), and the lines are printed from the
  // report.
  QuietHost host;
  const ReadReport report = load_document(state, source, format, options, host);
  if (read_as) *read_as = report.read_as_delimited ? FileFormat::Csv : format;
  if (report.result == LoadResult::Unreadable) {
    print_file_error(name, FileAction::Read, report.error);
    return kExitFailed;
  }
  if (!report.ok()) {
    const bool uneven = report.error.ends_with("the file would need resampling");
    print_error(name + ": " + report.error + (uneven ? " (--resample HZ reads it at HZ hertz)" : ""));
    return kExitFailed;
  }
  for (const std::string& warning : report.warnings) print_error(name + ": " + warning);
  return kExitOk;
}

int load_waveform(const std::string& path, AppState& state) {
  return load_waveform(path, state, format_from_name(path));
}

int store_waveform(const std::string& path, AppState& state, FileFormat format) {
  std::string error;
  bool ok = false;
  if (path != kStandardStream) {
    ok = store_document(state, path, format, Flush::No, &error);
  } else if (const auto bytes = document_bytes(format, state.doc, &error)) {
    ok = write_standard_output(*bytes, error);
  }
  if (!ok) {
    print_file_error(display_name(path, true), FileAction::Write, error);
    return kExitFailed;
  }
  return kExitOk;
}

int store_bytes(const std::string& path, std::string_view bytes) {
  std::string error;
  const bool ok =
      path == kStandardStream ? write_standard_output(bytes, error) : write_file_atomically(path, bytes, &error);
  if (!ok) {
    print_file_error(display_name(path, true), FileAction::Write, error);
    return kExitFailed;
  }
  return kExitOk;
}

int store_waveform(const std::string& path, AppState& state) {
  return store_waveform(path, state, format_from_name(path));
}

bool has_zero_scale(const Document& doc) { return doc.sampling_frequency == 0 || doc.amplitude_range == 0.0f; }

void warn_if_empty_or_zero(const std::string& path, const Document& doc, FileFormat format) {
  const std::string name = display_name(path, false);
  if (doc.length() == 0) {
    print_error(name + (format == FileFormat::Text
                            ? ": no samples read; is it a ZRT770 text data file? (CSV files need the .csv name)"
                            : ": no samples read"));
  }
  if (doc.sampling_frequency == 0) print_error(name + ": the sampling frequency is 0 Hz");
  if (doc.amplitude_range == 0.0f) print_error(name + ": the amplitude range is 0 V");
}

}  // namespace zrt::cli
