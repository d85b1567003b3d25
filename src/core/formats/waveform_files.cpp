#include "formats/waveform_files.h"

#include "document/document.h"
#include "document/scale_dialog.h"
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

// CSV is read whole by parse_csv_file: the bytes are kept up to
// kWholeReadSize. A stream is cut there, at its last line end; a larger
// regular file is refused, saying so.
class CsvBytesReader final : public ValueReader {
 public:
  explicit CsvBytesReader(int column) : column_(column) {}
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
    if (over_ && !cut_short) {
      return refuse("a CSV file of more than " + std::to_string(kWholeReadSize) +
                    " bytes, more than the CSV reader takes");
    }
    std::string_view text = kept_;
    if (cut_short) {
      const std::size_t line_end = text.rfind('\n');
      if (line_end == std::string_view::npos) {
        return refuse("a CSV line of more than " + std::to_string(text.size()) + " bytes, more than the CSV reader takes");
      }
      text = text.substr(0, line_end + 1);
    }
    DecodedFile decoded = parse_csv_file(text, column_);
    if (cut_short && decoded.wave) decoded.wave->more_follow = true;
    // Until the CSV reader tells other columns and metadata apart, only a
    // file this program wrote is taken to hold nothing more.
    decoded.holds_more = text.rfind("# zrt770 ", 0) != 0;
    return decoded;
  }

 private:
  int column_;
  std::string kept_;
  bool over_ = false;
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

// Data Import of the text format: an unreadable file gives the empty
// document with 0 Hz and 0 V; the counter rises either way.
ReadReport load_text(AppState& state, const DocumentSource& source, FileHost& host) {
  create_document(state, host, source.name);
  TextReader reader(state.doc);
  const SourceRead read = read_from(source, reader);
  ++state.document_counter;
  if (!read.ok) {
    state.doc.sampling_frequency = 0;
    state.doc.amplitude_range = 0.0f;
    host.report_read_failure(source.name, read.error);
    return unreadable(read.error);
  }
  reader.finish();
  return {};
}

ReadReport load_values(AppState& state, const DocumentSource& source, FileFormat format, const ReadOptions& options,
                       FileHost& host) {
  const std::unique_ptr<ValueReader> reader = make_value_reader(format, options);
  const SourceRead read = read_from(source, *reader);
  if (!read.ok) {
    host.report_import_refused(source.name, read.error);
    return unreadable(read.error);
  }
  const DecodedFile decoded = reader->finish(read.cut_short);
  if (!decoded.wave) {
    host.report_import_refused(source.name, decoded.error);
    ReadReport report;
    report.result = LoadResult::Refused;
    report.error = decoded.error;
    return report;
  }
  ImpliedScale scale = implied_scale(*decoded.wave);
  // A value the options replace is neither taken nor warned about.
  if (options.sampling) scale.sampling_frequency.reset();
  if (options.amplitude) scale.amplitude_range.reset();
  ReadReport report;
  if (!host.run_import_scale_dialog(state, scale)) {
    report.result = LoadResult::Cancelled;
    return report;
  }
  take_option_texts(state, options);
  report.warnings = carried_scale_warnings(state, scale);
  create_document(state, host, source.name);
  add_value_warnings(report, store_values(*decoded.wave, state.doc), *decoded.wave);
  state.source_holds_more = decoded.holds_more || decoded.wave->dropped > 0 || decoded.wave->more_follow;
  ++state.document_counter;
  if (!report.warnings.empty()) host.report_import_warnings(source.name, report.warnings);
  return report;
}

// No questions, no reports: the carried scale as it is.
struct QuietHost final : FileHost {
  CloseAnswer ask_close_question(const std::string&) override { return CloseAnswer::No; }
  bool ask_save_question(const std::string&) override { return false; }
  std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts&) override { return std::nullopt; }
  std::optional<std::string> choose_open_path() override { return std::nullopt; }
  std::optional<std::string> choose_save_as_path() override { return std::nullopt; }
  std::optional<std::string> choose_import_path() override { return std::nullopt; }
  std::optional<std::string> choose_export_path() override { return std::nullopt; }
  void report_write_failure(const std::string&, const std::string&) override {}
};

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
    case FileFormat::Csv: return std::make_unique<CsvBytesReader>(options.column);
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
    case FileFormat::Text: return load_text(state, source, host);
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
