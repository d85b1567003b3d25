#include "formats/waveform_files.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "document/document.h"
#include "document/scale_dialog.h"
#include "files/native_file.h"
#include "files/text_file.h"
#include "formats/csv_file.h"
#include "formats/csv_layout.h"
#include "formats/mat_file.h"
#include "formats/npy_file.h"
#include "formats/npz_file.h"
#include "formats/wav_file.h"
#include "numtext/dialog_number.h"

namespace zrt {
namespace {

// How much of a CSV file is looked at to tell its value columns.
constexpr std::size_t kColumnsLookAhead = std::size_t{1} << 20;

// CSV through the CSV reader, which reads in chunks and counts to the end.
class CsvValueReader final : public ValueReader {
 public:
  explicit CsvValueReader(const ReadOptions& options)
      : reader_(CsvOptions{options.column, options.column_name, options.resample}) {}
  void feed(std::string_view chunk) override { reader_.feed(chunk); }
  bool holds_all_it_keeps() const override { return reader_.holds_all_it_keeps(); }
  DecodedFile finish(bool cut_short) override { return reader_.finish(cut_short); }

 private:
  CsvReader reader_;
};

// A MATLAB file or a NumPy archive is decoded whole: its bytes are kept up
// to kWholeReadSize, and a larger file is refused, saying so.
class WholeFileReader final : public ValueReader {
 public:
  WholeFileReader(FileFormat format, std::string variable) : format_(format), variable_(std::move(variable)) {}
  void feed(std::string_view chunk) override {
    if (chunk.size() > kWholeReadSize - kept_.size()) {
      over_ = true;
      chunk = chunk.substr(0, kWholeReadSize - kept_.size());
    }
    kept_.append(chunk);
  }
  bool holds_all_it_keeps() const override { return over_; }
  bool skip(std::uint64_t) override { return over_; }
  DecodedFile finish(bool cut_short) override {
    const char* what = format_ == FileFormat::Mat ? "a MATLAB file" : "a NumPy archive";
    if (over_ || cut_short) {
      return refuse(std::string(what) + " of more than " + std::to_string(kWholeReadSize) +
                    " bytes, more than this reader takes");
    }
    return format_ == FileFormat::Mat ? parse_mat_file(kept_, variable_) : parse_npz_file(kept_, variable_);
  }

 private:
  FileFormat format_;
  std::string variable_;
  std::string kept_;
  bool over_ = false;
};

// The option texts replace the carried values field by field, each read as
// the dialog's OK reads it.
void take_option_texts(AppState& state, const ReadOptions& options) {
  if (!options.sampling && !options.amplitude) return;
  const ScaleFieldReading read =
      read_scale_fields(state, {options.sampling.value_or(""), options.amplitude.value_or("")});
  if (options.sampling) state.default_sampling_frequency = read.sampling;
  if (options.amplitude && read.amplitude_accepted) {
    state.default_amplitude_range = read.amplitude;
    state.amplitude_text = dialog_number_from_value(read.amplitude_read);
  }
}

// The warnings for what the conversion to codes changed.
void add_value_warnings(ReadReport& report, int clamped, const ImportedValues& wave) {
  report.warnings.insert(report.warnings.end(), wave.warnings.begin(), wave.warnings.end());
  report.clamped = clamped;
  report.dropped = wave.dropped;
  if (clamped > 0) {
    report.warnings.push_back(std::to_string(clamped) + " sample(s) outside the amplitude range were clamped");
  }
  if (wave.more_follow) {
    report.warnings.push_back(
        "only the first 131072 values were read; the stream holds more, which were neither read nor counted");
  } else if (wave.dropped > 0) {
    report.warnings.push_back("only the first 131072 values were kept; " + std::to_string(wave.dropped) +
                              " value(s) were dropped");
  }
}

SourceRead read_from(const DocumentSource& source, ByteReader& reader) {
  if (source.bytes) {
    reader.feed(*source.bytes);
    SourceRead read;
    read.ok = true;
    return read;
  }
  if (source.stream_fd >= 0) return read_stream(source.stream_fd, reader);
  return read_source(source.name, source.access, reader);
}

ReadReport cancelled() {
  ReadReport report;
  report.result = LoadResult::Cancelled;
  return report;
}

ReadReport unreadable(const std::string& reason) {
  ReadReport report;
  report.result = LoadResult::Unreadable;
  report.error = reason;
  return report;
}

// Open: created first, then read and checked, so that a file that cannot
// be read at all is told apart from one that is no native file.
ReadReport load_native(AppState& state, const DocumentSource& source, FileHost& host) {
  create_document(state, host, source.name);
  NativeReader reader(state.doc);
  const SourceRead read = read_from(source, reader);
  if (!read.ok) {
    host.report_read_failure(source.name, read.error);
    return unreadable(read.error);
  }
  if (!reader.finish()) {
    // The reader leaves the fresh document as it was: empty, saved 1.
    host.report_open_mismatch(source.name);
    ReadReport report;
    report.result = LoadResult::Mismatch;
    report.error = kNativeMismatch;
    return report;
  }
  state.doc.saved = true;
  ++state.document_counter;
  return {};
}

// Every text data file this program or the instrument's software writes
// begins so; another program's .txt file is read as delimited values.
constexpr std::string_view kTextStart = "SAMPLING  = ";

const char* const kDelimitedTextWarning =
    "not a ZRT770 text data file (it does not begin with \"SAMPLING  = \"); read as delimited values";

// Reads a .txt file as the text data file or, when it does not begin as
// one, as delimited values: decided on its first bytes, then fed on.
class TextOrDelimitedReader final : public ByteReader {
 public:
  TextOrDelimitedReader(Document& doc, const ReadOptions& options)
      : text_(doc), csv_(make_value_reader(FileFormat::Csv, options)) {}
  void feed(std::string_view chunk) override {
    if (!decided_) {
      const std::size_t take = std::min(chunk.size(), kTextStart.size() - head_.size());
      head_.append(chunk.substr(0, take));
      chunk.remove_prefix(take);
      if (head_.size() < kTextStart.size()) return;
      decide();
    }
    chosen().feed(chunk);
  }
  bool holds_all_it_keeps() const override { return decided_ && chosen().holds_all_it_keeps(); }
  bool skip(std::uint64_t count) override { return decided_ && chosen().skip(count); }
  /// Ends the reading; true when it was the text data file.
  bool finish_as_text() {
    if (!decided_) decide();
    if (delimited_) return false;
    text_.finish();
    return true;
  }
  DecodedFile finish_as_values(bool cut_short) { return csv_->finish(cut_short); }

 private:
  void decide() {
    decided_ = true;
    delimited_ = !head_.empty() && head_ != kTextStart;
    chosen().feed(head_);
  }
  ByteReader& chosen() { return delimited_ ? static_cast<ByteReader&>(*csv_) : text_; }
  const ByteReader& chosen() const { return delimited_ ? static_cast<const ByteReader&>(*csv_) : text_; }

  TextReader text_;
  std::unique_ptr<ValueReader> csv_;
  std::string head_;
  bool decided_ = false;
  bool delimited_ = false;
};

// SELECT SCALE before an import, confirmed as the menu's; a host without
// the dialog takes the carried values.
bool confirm_import_scale(AppState& state, FileHost& host, const ImpliedScale& scale) {
  if (!host.shows_import_scale_dialog()) {
    take_carried_scale(state, scale);
    return true;
  }
  return confirm_scale_question(state, host, import_scale_texts(state, scale));
}

// A decoded file becomes the document: SELECT SCALE (through the host),
// then the document is created and filled. `redecode` reads the file again
// with other options (a resampling at the frequency chosen).
ReadReport fill_from_decoded(AppState& state, const DocumentSource& source, DecodedFile decoded,
                             const ReadOptions& options, FileHost& host, bool resampled,
                             const std::function<DecodedFile(const ReadOptions&)>& redecode,
                             std::string_view first_warning = {}) {
  ReadReport report;
  auto refused = [&](const std::string& reason) {
    const std::string said = first_warning.empty() ? reason : std::string(first_warning) + ": " + reason;
    host.report_import_refused(source.name, said);
    report.result = LoadResult::Refused;
    report.error = said;
    return report;
  };
  if (!decoded.wave) return refused(decoded.error);
  ImpliedScale scale = implied_scale(*decoded.wave);
  // A value the options replace is neither taken nor warned about.
  if (options.sampling) scale.sampling_frequency.reset();
  if (options.amplitude) scale.amplitude_range.reset();
  if (!confirm_import_scale(state, host, scale)) {
    report.result = LoadResult::Cancelled;
    return report;
  }
  take_option_texts(state, options);
  // Resampled again at the frequency chosen (the dialog opened with 1 / the median step).
  if (resampled && state.default_sampling_frequency != decoded.wave->sampling_frequency) {
    ReadOptions again = options;
    again.resample = state.default_sampling_frequency;
    decoded = redecode(again);
    if (!decoded.wave) return refused(decoded.error);
  }
  if (!first_warning.empty()) report.warnings.emplace_back(first_warning);
  const std::vector<std::string> carried = carried_scale_warnings(state, scale);
  report.warnings.insert(report.warnings.end(), carried.begin(), carried.end());
  create_document(state, host, source.name);
  add_value_warnings(report, store_values(*decoded.wave, state.doc), *decoded.wave);
  state.source_holds_more = decoded.holds_more || decoded.wave->dropped > 0 || decoded.wave->more_follow;
  ++state.document_counter;
  if (!report.warnings.empty()) host.report_import_warnings(source.name, report.warnings);
  return report;
}

// Reads the source afresh into a new reader of `format`.
DecodedFile decode_source(const DocumentSource& source, FileFormat format, const ReadOptions& options) {
  const std::unique_ptr<ValueReader> reader = make_value_reader(format, options);
  const SourceRead read = read_from(source, *reader);
  if (!read.ok) return refuse(read.error);
  return reader->finish(read.cut_short);
}

// The editor's Data Import asks for a CSV file's column and about uneven
// steps; the tool's options say them, and bytes in memory are read as given.
bool asks_questions(const DocumentSource& source) {
  return source.access == SourceAccess::RegularFiles && !source.bytes && source.stream_fd < 0;
}

// Uneven time steps: resampled at 1 / the median step (within SELECT
// SCALE's limits) when the host says so; nullopt when it cancels.
std::optional<DecodedFile> resample_if_asked(const DocumentSource& source, DecodedFile decoded,
                                             ReadOptions& options, FileHost& host, bool& resampled) {
  if (decoded.wave || !decoded.uneven_steps || !asks_questions(source)) return decoded;
  const StepRange steps = *decoded.uneven_steps;
  if (!host.ask_resample(source.name, steps.smallest, steps.largest)) return std::nullopt;
  resampled = true;
  options.resample = static_cast<int>(std::clamp(std::round(1.0 / steps.median), 100.0, 9999000.0));
  return decode_source(source, FileFormat::Csv, options);
}

// The value column of a CSV file, asked when there is more than one (0:
// the file's own; nullopt: cancelled). Told from the file's first lines.
std::optional<int> chosen_csv_column(const DocumentSource& source, FileHost& host) {
  struct FirstBytes final : ByteReader {
    std::string bytes;
    void feed(std::string_view chunk) override {
      bytes.append(chunk.substr(0, std::min(chunk.size(), kColumnsLookAhead - bytes.size())));
    }
    bool holds_all_it_keeps() const override { return bytes.size() >= kColumnsLookAhead; }
    bool skip(std::uint64_t) override { return true; }
  } first;
  if (!read_from(source, first).ok) return 0;  // the reading proper says why
  std::string_view text = first.bytes;
  if (first.holds_all_it_keeps()) text = text.substr(0, text.rfind('\n') + 1);
  const std::vector<CsvColumn> columns = csv_value_columns(text);
  if (columns.size() < 2) return 0;
  std::vector<std::string> names;
  for (const CsvColumn& c : columns) names.push_back(c.name);
  const auto chosen = host.ask_column(source.name, names);
  if (!chosen) return std::nullopt;
  return *chosen < columns.size() ? columns[*chosen].number : 0;
}

// Data Import of the text format: an unreadable file gives the empty
// document with 0 Hz and 0 V; the counter rises either way. A .txt file
// of another program is read as delimited values.
ReadReport load_text(AppState& state, const DocumentSource& source, const ReadOptions& options, FileHost& host) {
  const auto scratch = std::make_unique<Document>();
  scratch->last_index = -1;
  TextOrDelimitedReader reader(*scratch, options);
  const SourceRead read = read_from(source, reader);
  if (!read.ok) {
    create_document(state, host, source.name);
    ++state.document_counter;
    state.doc.sampling_frequency = 0;
    state.doc.amplitude_range = 0.0f;
    host.report_read_failure(source.name, read.error);
    return unreadable(read.error);
  }
  if (!reader.finish_as_text()) {
    ReadOptions csv_options = options;
    bool resampled = false;
    auto decoded = resample_if_asked(source, reader.finish_as_values(read.cut_short), csv_options, host, resampled);
    if (!decoded) return cancelled();
    ReadReport report = fill_from_decoded(
        state, source, std::move(*decoded), csv_options, host, resampled,
        [&](const ReadOptions& o) { return decode_source(source, FileFormat::Csv, o); }, kDelimitedTextWarning);
    report.read_as_delimited = true;
    return report;
  }
  create_document(state, host, source.name);
  state.doc.sampling_frequency = scratch->sampling_frequency;
  state.doc.amplitude_range = scratch->amplitude_range;
  state.doc.last_index = scratch->last_index;
  std::copy(scratch->samples.begin(), scratch->samples.begin() + (scratch->last_index + 1), state.doc.samples.begin());
  ++state.document_counter;
  return {};
}

ReadReport load_values(AppState& state, const DocumentSource& source, FileFormat format, ReadOptions options,
                       FileHost& host) {
  // The editor asks for the column; the tool's options name it.
  if (format == FileFormat::Csv && options.column == 0 && options.column_name.empty() && asks_questions(source)) {
    const auto column = chosen_csv_column(source, host);
    if (!column) return cancelled();
    options.column = *column;
  }
  const std::unique_ptr<ValueReader> reader = make_value_reader(format, options);
  const SourceRead read = read_from(source, *reader);
  if (!read.ok) {
    host.report_import_refused(source.name, read.error);
    return unreadable(read.error);
  }
  bool resampled = false;
  std::optional<DecodedFile> decoded = reader->finish(read.cut_short);
  if (format == FileFormat::Csv) decoded = resample_if_asked(source, std::move(*decoded), options, host, resampled);
  if (!decoded) return cancelled();
  return fill_from_decoded(state, source, std::move(*decoded), options, host, resampled,
                           [&](const ReadOptions& o) { return decode_source(source, format, o); });
}

}  // namespace

DocumentSource DocumentSource::file(std::string path, SourceAccess access) {
  DocumentSource source;
  source.name = std::move(path);
  source.access = access;
  return source;
}

DocumentSource DocumentSource::stream(int fd, std::string name) {
  DocumentSource source;
  source.name = std::move(name);
  source.stream_fd = fd;
  return source;
}

DocumentSource DocumentSource::memory(std::string_view bytes, std::string name) {
  DocumentSource source;
  source.name = std::move(name);
  source.bytes = bytes;
  return source;
}

std::unique_ptr<ValueReader> make_value_reader(FileFormat format, const ReadOptions& options) {
  switch (format) {
    // Where the CSV reader that reads in chunks plugs in.
    case FileFormat::Csv: return std::make_unique<CsvValueReader>(options);
    case FileFormat::Wav: return make_wav_reader(options.channel);
    case FileFormat::Npy: return make_npy_reader();
    case FileFormat::Mat:
    case FileFormat::Npz: return std::make_unique<WholeFileReader>(format, options.variable);
    default: return nullptr;
  }
}

DecodedFile decode_value_file(FileFormat format, std::string_view bytes, const ReadOptions& options) {
  const auto reader = make_value_reader(format, options);
  if (!reader) return refuse("not a CSV, WAV, NumPy or MATLAB file");
  reader->feed(bytes);
  return reader->finish(false);
}

ImpliedScale implied_scale(const ImportedValues& wave) {
  ImpliedScale scale;
  scale.sampling_frequency = wave.sampling_frequency;
  scale.amplitude_range = wave.amplitude_range;
  if (!wave.fractions) scale.largest_volts = largest_magnitude(wave);
  return scale;
}

ReadReport load_document(AppState& state, const DocumentSource& source, FileFormat format, const ReadOptions& options,
                         FileHost& host) {
  set_name_buffer(state, source.name);
  switch (format) {
    case FileFormat::Native: return load_native(state, source, host);
    case FileFormat::Text: return load_text(state, source, options, host);
    default: return load_values(state, source, format, options, host);
  }
}

ReadReport read_document(AppState& state, FileFormat format, std::string_view bytes, const ReadOptions& options) {
  QuietHost host;
  return load_document(state, DocumentSource::memory(bytes), format, options, host);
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

bool store_document(const AppState& state, const std::string& path, FileFormat format, Flush flush,
                    std::string* error) {
  const auto bytes = document_bytes(format, state.doc, error);
  return bytes && write_file_atomically(path, *bytes, error, flush);
}

}  // namespace zrt
