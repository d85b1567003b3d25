#include "formats/waveform_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "document/document.h"
#include "document/scale_dialog.h"
#include "files/atomic_file.h"
#include "files/native_file.h"
#include "files/text_file.h"
#include "formats/csv_file.h"
#include "formats/mat_file.h"
#include "formats/npy_file.h"
#include "formats/npz_file.h"
#include "formats/wav_file.h"
#include "numtext/dialog_number.h"

namespace zrt {
namespace {

// The option texts replace the carried values field by field, each read as
// the dialog's OK reads it.
void take_option_texts(AppState& state, const ReadOptions& options) {
  const ScaleFieldReading read =
      read_scale_fields(state, {options.sampling.value_or(""), options.amplitude.value_or("")});
  if (options.sampling) state.default_sampling_frequency = read.sampling;
  if (options.amplitude && read.amplitude_accepted) {
    state.default_amplitude_range = read.amplitude;
    state.amplitude_text = dialog_number_from_value(read.amplitude_read);
  }
}

// The warnings for what the conversion to codes changed.
void add_value_warnings(ReadReport& report, int clamped, std::size_t dropped) {
  report.clamped = clamped;
  report.dropped = dropped;
  if (clamped > 0) {
    report.warnings.push_back(std::to_string(clamped) + " sample(s) outside the amplitude range were clamped");
  }
  if (dropped > 0) {
    report.warnings.push_back("only the first 131072 values were kept; " + std::to_string(dropped) +
                              " value(s) were dropped");
  }
}

// Fills the freshly created document from the decoded values.
void fill_document(AppState& state, const ImportedValues& wave, ReadReport& report) {
  report.warnings.insert(report.warnings.end(), wave.warnings.begin(), wave.warnings.end());
  const int clamped = store_values(wave, state.doc);
  add_value_warnings(report, clamped, wave.dropped);
}

// Every text data file this program or the instrument's software writes
// begins so; another program's .txt file is read as delimited values.
bool is_other_programs_text(std::string_view bytes) { return !bytes.empty() && !bytes.starts_with("SAMPLING  = "); }

const char* const kDelimitedTextWarning =
    "not a ZRT770 text data file (it does not begin with \"SAMPLING  = \"); read as delimited values";

// Resampling at 1 / `step`, within SELECT SCALE's limits (100 ... 9999000 Hz).
ReadOptions resample_options(ReadOptions options, double step) {
  options.resample = static_cast<int>(std::clamp(std::round(1.0 / step), 100.0, 9999000.0));
  return options;
}

// The value column of a CSV file, asked when there is more than one (0:
// the file's own; nullopt: cancelled).
std::optional<int> chosen_csv_column(FileHost& host, const std::string& path, std::string_view bytes) {
  const std::vector<CsvColumn> columns = csv_value_columns(bytes);
  if (columns.size() < 2) return 0;
  std::vector<std::string> names;
  for (const CsvColumn& c : columns) names.push_back(c.name);
  const auto chosen = host.ask_column(path, names);
  if (!chosen) return std::nullopt;
  return *chosen < columns.size() ? columns[*chosen].number : 0;
}

}  // namespace

DecodedFile decode_value_file(FileFormat format, std::string_view bytes, const ReadOptions& options) {
  switch (format) {
    case FileFormat::Csv:
      return parse_csv_file(bytes, CsvOptions{options.column, options.column_name, options.resample});
    case FileFormat::Wav: return parse_wav_file(bytes, options.channel);
    case FileFormat::Npy: return parse_npy_file(bytes);
    case FileFormat::Mat: return parse_mat_file(bytes, options.variable);
    case FileFormat::Npz: return parse_npz_file(bytes, options.variable);
    default: return refuse("not a CSV, WAV, NumPy or MATLAB file");
  }
}

ImpliedScale implied_scale(const ImportedValues& wave) {
  ImpliedScale scale;
  scale.sampling_frequency = wave.sampling_frequency;
  scale.amplitude_range = wave.amplitude_range;
  if (!wave.fractions) scale.largest_volts = largest_magnitude(wave);
  return scale;
}

ReadReport read_document(AppState& state, FileFormat format, std::string_view bytes, const ReadOptions& options) {
  ReadReport report;
  reset_document(state);
  if (format == FileFormat::Native) {
    if (!parse_native_file(bytes, state.doc)) {
      report.error = "not a ZRT770 waveform data file (identification text does not match)";
    }
    return report;
  }
  if (format == FileFormat::Text && !is_other_programs_text(bytes)) {
    parse_text_file(bytes, state.doc);
    return report;
  }
  const bool delimited_text = format == FileFormat::Text;
  ReadReport read = read_decoded(state, decode_value_file(delimited_text ? FileFormat::Csv : format, bytes, options),
                                 options);
  if (delimited_text && !read.ok()) read.error = std::string(kDelimitedTextWarning) + ": " + read.error;
  if (delimited_text && read.ok()) read.warnings.insert(read.warnings.begin(), kDelimitedTextWarning);
  return read;
}

ReadReport read_decoded(AppState& state, const DecodedFile& decoded, const ReadOptions& options) {
  ReadReport report;
  reset_document(state);
  if (!decoded.wave) {
    report.error = decoded.error;
    return report;
  }
  ImpliedScale scale = implied_scale(*decoded.wave);
  // A value the options replace is neither taken nor warned about.
  if (options.sampling) scale.sampling_frequency.reset();
  if (options.amplitude) scale.amplitude_range.reset();
  take_carried_scale(state, scale);
  take_option_texts(state, options);
  report.warnings = carried_scale_warnings(state, scale);
  reset_document(state);
  fill_document(state, *decoded.wave, report);
  return report;
}

std::optional<ReadReport> read_document_file(AppState& state, FileFormat format, const std::string& path,
                                             const ReadOptions& options, std::string& error) {
  if (format == FileFormat::Mat) {
    // libmatio opens the file itself, but says nothing of why it cannot:
    // the system's reason comes from opening it here first.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const int reason = fd < 0 ? errno : (st.st_mode & S_IFMT) == S_IFDIR ? EISDIR : 0;
    if (fd >= 0) ::close(fd);
    if (reason != 0) {
      error = system_reason(reason);
      return std::nullopt;
    }
    if (regular) return read_decoded(state, parse_mat_path(path, options.variable), options);
  }
  const auto bytes = read_whole_file(path, &error);
  if (!bytes) return std::nullopt;
  return read_document(state, format, *bytes, options);
}

std::optional<std::string> document_bytes(FileFormat format, const Document& doc, std::string* error) {
  switch (format) {
    case FileFormat::Native: return native_file_bytes(doc);
    case FileFormat::Text: return text_file_bytes(doc);
    case FileFormat::Csv: return csv_file_bytes(doc);
    case FileFormat::Wav: return wav_file_bytes(doc, error);
    case FileFormat::Npy: return npy_file_bytes(doc);
    case FileFormat::Mat: return mat_file_bytes(doc, error);
    case FileFormat::Npz: return npz_file_bytes(doc, error);
  }
  return std::nullopt;
}

void data_import_any(AppState& state, FileHost& host) { data_import(state, host, import_any_path); }

void import_any_path(AppState& state, FileHost& host, const std::string& path) {
  FileFormat format = format_from_name(path);
  std::optional<std::string> bytes;
  std::string reason;
  if (format == FileFormat::Text) {
    bytes = read_whole_file(path, &reason);
    if (!bytes || !is_other_programs_text(*bytes)) {
      import_path(state, host, path);
      return;
    }
    format = FileFormat::Csv;
  } else if (!is_value_format(format)) {
    import_path(state, host, path);
    return;
  }
  const bool delimited_text = bytes.has_value();
  set_name_buffer(state, path);
  if (!bytes) bytes = read_whole_file(path, &reason);
  if (!bytes) {
    host.report_import_refused(path, reason);
    return;
  }
  ReadOptions options;
  if (format == FileFormat::Csv) {
    const auto column = chosen_csv_column(host, path, *bytes);
    if (!column) return;
    options.column = *column;
  }
  DecodedFile decoded = decode_value_file(format, *bytes, options);
  std::optional<StepRange> resampled;
  if (!decoded.wave && decoded.uneven_steps) {
    const StepRange steps = *decoded.uneven_steps;
    if (!host.ask_resample(path, steps.smallest, steps.largest)) return;
    resampled = steps;
    decoded = decode_value_file(format, *bytes, resample_options(options, steps.median));
  }
  if (!decoded.wave) {
    host.report_import_refused(
        path, delimited_text ? std::string(kDelimitedTextWarning) + ": " + decoded.error : decoded.error);
    return;
  }
  const ImpliedScale scale = implied_scale(*decoded.wave);
  if (!host.run_import_scale_dialog(state, scale)) return;
  // Resampled again at the frequency chosen (the dialog opened with 1 / the median step).
  if (resampled && state.default_sampling_frequency != decoded.wave->sampling_frequency) {
    decoded = decode_value_file(format, *bytes, resample_options(options, 1.0 / state.default_sampling_frequency));
    if (!decoded.wave) {
      host.report_import_refused(path, decoded.error);
      return;
    }
  }
  ReadReport report;
  report.warnings = carried_scale_warnings(state, scale);
  if (delimited_text) report.warnings.insert(report.warnings.begin(), kDelimitedTextWarning);
  create_document(state, host, path);
  fill_document(state, *decoded.wave, report);
  ++state.document_counter;
  if (!report.warnings.empty()) host.report_import_warnings(path, report.warnings);
}

void data_export_any(AppState& state, FileHost& host) { data_export(state, host, export_any_path); }

bool export_any_path(AppState& state, FileHost& host, const std::string& path) {
  const FileFormat format = format_from_name(path);
  if (!is_value_format(format)) return save_text_as(state, host, path);
  // As after a text export, the document carries the file's name.
  state.document_name = path;
  std::string error;
  const auto bytes = document_bytes(format, state.doc, &error);
  if (bytes && write_file_atomically(path, *bytes, &error)) return true;
  host.report_write_failure(path, error);
  return false;
}

}  // namespace zrt
