#include "formats/csv_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "formats/number_io.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

constexpr std::size_t kLongLine = std::size_t{256} << 10;  // longer lines are read field by field
constexpr std::size_t kHeadBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxHeadLines = 4096;  // before the first row of numbers

std::string number_text(double v) {
  std::string out;
  append_shortest(out, v);
  return out;
}

// A time step as people read it: six significant digits.
std::string step_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// "# zrt770 sampling=HZ amplitude=V": takes the values it finds.
void read_own_comment(std::string_view line, ImportedValues& wave) {
  const std::size_t at = line.find("zrt770 ");
  if (at == std::string_view::npos) return;
  std::vector<std::string_view> words;
  split_fields(line.substr(at), {kBlanks, '.'}, words);
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const std::size_t eq = word.find('=');
    if (eq == std::string_view::npos) continue;
    const auto value = parse_number_field(word.substr(eq + 1));
    if (!value) continue;
    if (word.substr(0, eq) == "sampling") wave.sampling_frequency = *value;
    if (word.substr(0, eq) == "amplitude") wave.amplitude_range = *value;
  }
}

// 1 / the median step, in whole hertz; refuses uneven or non-increasing steps.
DecodedFile sampling_from_times(const std::vector<double>& times, ImportedValues& wave) {
  DecodedFile result;
  if (times.size() < 2) return result;
  std::vector<double> steps(times.size() - 1);
  for (std::size_t i = 1; i < times.size(); ++i) steps[i - 1] = times[i] - times[i - 1];
  std::vector<double> sorted = steps;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  const double median = *middle;
  if (!(median > 0)) return refuse("the time column does not increase");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (std::fabs(steps[i] - median) > 0.01 * median) {
      const auto [low, high] = std::minmax_element(steps.begin(), steps.end());
      DecodedFile refused = refuse("the time steps vary by more than 1 % (step " + std::to_string(i + 1) +
                                   " of the time column; the steps lie between " + step_text(*low) + " s and " +
                                   step_text(*high) + " s); the file would need resampling");
      refused.uneven_steps = StepRange{*low, *high, median};
      return refused;
    }
  }
  if (!wave.sampling_frequency) wave.sampling_frequency = std::round(1.0 / median);
  return result;
}

// The sampling frequency of a time step the header gives, rounded to whole hertz.
void sampling_from_step(double step, ImportedValues& wave) {
  const double exact = 1.0 / step;
  const double whole = std::round(exact);
  if (std::fabs(exact - whole) > 1e-9 * std::max(1.0, whole)) {
    wave.warnings.push_back("the header's time step " + number_text(step) + " s gives " + number_text(exact) +
                            " Hz, which is not whole; " + number_text(whole) + " Hz is used");
  }
  wave.sampling_frequency = whole;
}

}  // namespace

CsvReader::CsvReader(CsvOptions options) : options_(std::move(options)) {}

void CsvReader::fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
}

void CsvReader::feed(std::string_view chunk) {
  if (!error_.empty()) return;
  if (!decoder_.decided() && !decoder_.holds_bytes() && chunk.size() >= TextDecoder::kMarkBytes) {
    // The first bytes tell the encoding; the rest goes on in place.
    chunk.remove_prefix(decoder_.begin(chunk));
  }
  if (text_.empty() && decoder_.passes_through()) {
    // UTF-8 with nothing left over: the chunk's lines (and a long row's
    // fields) are taken in place; only an unfinished line is kept.
    std::string_view rest = chunk.substr(take_lines(chunk));
    if (error_.empty() && (long_row_ || (rest.size() > kLongLine && begin_long_row(rest, line_number_ + 1)))) {
      rest.remove_prefix(take_long_row_fields(rest, false));
    }
    if (error_.empty()) text_.assign(rest);
  } else {
    decoder_.feed(chunk, text_);
    text_.erase(0, take_lines(text_));
  }
  take_rest(false);
}

bool CsvReader::holds_all_it_keeps() const {
  return !error_.empty() || ((layout_ || long_row_) && wave_.values.size() >= static_cast<std::size_t>(kBufferSize));
}

std::size_t CsvReader::take_lines(std::string_view text) {
  std::size_t start = 0;
  const std::size_t size = text.size();
  const char* data = text.data();
  while (start < size && error_.empty()) {
    const void* lf = std::memchr(data + start, '\n', size - start);
    const std::size_t lf_at = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    const void* cr = std::memchr(data + start, '\r', lf_at - start);
    if (!cr && !lf) break;
    const std::size_t i = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : lf_at;
    const bool crlf_tail = data[i] == '\n' && after_cr_ && i == start;
    after_cr_ = data[i] == '\r';
    if (!crlf_tail) take_line(std::string_view(data + start, i - start));
    start = i + 1;
  }
  if (size > start) after_cr_ = false;
  return start;
}

void CsvReader::take_rest(bool at_end) {
  if (!error_.empty()) {
    text_.clear();
    return;
  }
  if (at_end) {
    if (!text_.empty()) take_line(text_);
    text_.clear();
    return;
  }
  const bool long_row = long_row_ || (text_.size() > kLongLine && begin_long_row(text_, line_number_ + 1));
  if (long_row) text_.erase(0, take_long_row_fields(text_, false));
}

void CsvReader::take_line(std::string_view line) {
  ++line_number_;
  if (long_row_) {
    take_long_row_fields(line, true);
    return;
  }
  if (is_blank_line(line)) return;
  const bool comment = is_comment_line(line);
  if (comment) read_own_comment(line, wave_);
  if (long_row_values_ > 0) {
    if (!comment) {
      fail("line " + std::to_string(line_number_) + " follows the row of " + std::to_string(long_row_values_) +
           " values on line " + std::to_string(long_row_line_) + ", which must be the file's only row of numbers");
    }
    return;
  }
  if (layout_) {
    if (!comment) take_data_line(line_number_, line);
    return;
  }
  if (line.size() > kLongLine) {
    if (begin_long_row(line, line_number_)) take_long_row_fields(line, true);
    return;
  }
  head_.push_back({line_number_, std::string(line), comment});
  head_bytes_ += line.size();
  // Decided at 256 lines, and tried again at each doubling while the head
  // holds no row of numbers.
  if (head_.size() >= next_decision_ || head_bytes_ >= kHeadBytes) {
    next_decision_ *= 2;
    decide_layout(false);
    if (!layout_ && head_bytes_ >= kHeadBytes)
      fail("no row of numbers in the first " + std::to_string(line_number_) + " lines");
  }
}

void CsvReader::decide_layout(bool at_end) {
  const LayoutFinding found = find_csv_layout(head_, options_, at_end);
  if (!found.layout) {
    if (!found.error.empty()) {
      fail(found.error);
    } else if (head_.size() >= kMaxHeadLines) {
      fail("no row of numbers in the first " + std::to_string(head_.size()) + " lines");
    }
    return;
  }
  layout_ = *found.layout;
  for (const std::string& w : layout_->warnings) wave_.warnings.push_back(w);
  block_.resize(layout_->block_end - layout_->block_begin);
  // Room for every value kept (pages are only taken as they fill).
  wave_.values.reserve(kBufferSize);
  if (layout_->time_column && options_.resample == 0) times_.reserve(kBufferSize);
  std::vector<HeadLine> head = std::move(head_);
  head_.clear();
  std::size_t i = layout_->first_data;
  if (layout_->single_row) {
    split_fields(head[i].text, layout_->dialect, fields_);
    for (std::size_t j = layout_->block_begin; j < layout_->block_end; ++j) {
      keep(*parse_number_field(fields_[j], layout_->dialect.decimal_mark));
    }
    ++i;
  }
  for (; i < head.size() && error_.empty(); ++i) {
    if (layout_->single_row && !head[i].comment) {
      fail("line " + std::to_string(head[i].number) + " follows the file's only row of numbers on line " +
           std::to_string(head[layout_->first_data].number));
    } else if (!head[i].comment) {
      take_data_line(head[i].number, head[i].text);
    }
  }
}

void CsvReader::take_data_line(std::size_t number, std::string_view line) {
  const CsvLayout& layout = *layout_;
  split_fields(line, layout.dialect, fields_);
  const std::size_t present = std::min(fields_.size(), layout.block_end);
  for (std::size_t j = layout.block_begin; j < present; ++j) {
    const auto v = parse_number_field(fields_[j], layout.dialect.decimal_mark);
    if (!v) {
      fail("line " + std::to_string(number) + " is not a row of numbers");
      return;
    }
    block_[j - layout.block_begin] = *v;
  }
  if (fields_.size() < layout.block_end) {
    const std::size_t wanted = std::max(layout.value_column, layout.time_column.value_or(0));
    if (fields_.size() <= wanted) {
      fail("line " + std::to_string(number) + " has no column " + std::to_string(wanted + 1));
    } else {
      fail("line " + std::to_string(number) + " is not a row of numbers");
    }
    return;
  }
  const double value = block_[layout.value_column - layout.block_begin] * layout.value_scale;
  const double time = layout.time_column ? block_[*layout.time_column - layout.block_begin] * layout.time_scale : 0;
  take_row(number, time, value);
}

void CsvReader::take_row(std::size_t number, double time, double value) {
  if (layout_->time_column && options_.resample > 0) {
    take_resampled(number, time, value);
    return;
  }
  const bool kept = wave_.values.size() < static_cast<std::size_t>(kBufferSize);
  keep(value);
  if (kept && layout_->time_column) times_.push_back(time);
}

void CsvReader::keep(double value) {
  if (wave_.values.size() < static_cast<std::size_t>(kBufferSize)) {
    wave_.values.push_back(value);
  } else {
    ++wave_.dropped;
  }
}

void CsvReader::take_resampled(std::size_t number, double time, double value) {
  const double rate = options_.resample;
  if (!previous_time_) {
    first_time_ = time;
    previous_time_ = time;
    previous_value_ = value;
    keep(value);
    grid_count_ = 1;
    return;
  }
  const double step = time - *previous_time_;
  if (!(step >= 0)) {
    fail("the time column does not increase (line " + std::to_string(number) + ")");
    return;
  }
  if (grid_count_ == 1 && smallest_step_ == 0 && largest_step_ == 0) {
    smallest_step_ = largest_step_ = step;
  } else {
    smallest_step_ = std::min(smallest_step_, step);
    largest_step_ = std::max(largest_step_, step);
  }
  // Grid points at or before `time`, limited far beyond any count kept.
  const double total = std::min(1e18, std::floor((time - first_time_) * rate + 1e-9) + 1);
  while (grid_count_ < total && wave_.values.size() < static_cast<std::size_t>(kBufferSize)) {
    const double at = first_time_ + grid_count_ / rate;
    const double fraction = step > 0 ? std::clamp((at - *previous_time_) / step, 0.0, 1.0) : 1.0;
    keep(previous_value_ + (value - previous_value_) * fraction);
    grid_count_ += 1;
  }
  if (grid_count_ < total) {
    wave_.dropped += static_cast<std::size_t>(total - grid_count_);
    grid_count_ = total;
  }
  previous_time_ = time;
  previous_value_ = value;
}

// A line too long to hold becomes the file's one row of values, read as
// its fields arrive.
bool CsvReader::begin_long_row(std::string_view text, std::size_t number) {
  if (layout_ || find_csv_layout(head_, options_, false).layout) {
    fail("line " + std::to_string(number) + " is longer than 256 KiB and is not the file's only row of numbers");
    return false;
  }
  const std::string_view prefix = text.substr(0, 65536);
  std::vector<std::string_view> fields;
  for (const Dialect d : {Dialect{',', '.'}, Dialect{';', '.'}, Dialect{';', ','}, Dialect{'\t', '.'},
                          Dialect{'\t', ','}, Dialect{kBlanks, '.'}}) {
    const std::size_t cut = d.delimiter == kBlanks ? prefix.find_last_of(" \t") : prefix.rfind(d.delimiter);
    if (cut == std::string_view::npos) continue;
    split_fields(prefix.substr(0, cut), d, fields);
    if (fields.size() < 2) continue;
    const bool all = std::all_of(fields.begin(), fields.end(),
                                 [&](std::string_view f) { return parse_number_field(f, d.decimal_mark).has_value(); });
    if (!all) continue;
    layout_ = CsvLayout{};
    layout_->dialect = d;
    layout_->single_row = true;
    layout_->holds_more = !head_.empty();
    long_row_ = true;
    long_row_line_ = number;
    head_.clear();
    return true;
  }
  fail("line " + std::to_string(number) + " is longer than 256 KiB and is not a row of numbers");
  return false;
}

std::size_t CsvReader::take_long_row_fields(std::string_view text, bool line_ended) {
  const Dialect d = layout_->dialect;
  const bool blanks = d.delimiter == kBlanks;
  std::size_t cut = text.size();
  if (!line_ended) {
    cut = blanks ? text.find_last_of(" \t") : text.rfind(d.delimiter);
    if (cut == std::string_view::npos) return 0;
  }
  // Field by field, without a list of them: the row may be any length.
  std::size_t pos = 0;
  while (error_.empty()) {
    if (blanks) pos = std::min(cut, text.find_first_not_of(" \t\r", pos));
    if (blanks && pos == cut) break;
    const std::size_t end = std::min(cut, blanks ? text.find_first_of(" \t\r", pos) : text.find(d.delimiter, pos));
    const std::string_view field = text.substr(pos, end - pos);
    if (const auto v = parse_number_field(field, d.decimal_mark)) {
      keep(*v);
      ++long_row_values_;
    } else if (!(line_ended && end == cut && is_blank_line(field))) {
      fail("line " + std::to_string(long_row_line_) + ": value " + std::to_string(long_row_values_ + 1) +
           " is not a number");
    }
    if (end == cut) break;
    pos = end + 1;
  }
  if (line_ended && error_.empty()) {
    long_row_ = false;
    wave_.warnings.push_back("line " + std::to_string(long_row_line_) + " is the only row of numbers: its " +
                             std::to_string(long_row_values_) + " values are read as the waveform");
  }
  return line_ended || !error_.empty() ? text.size() : cut + 1;
}

DecodedFile CsvReader::finish(bool cut_short) {
  if (error_.empty()) {
    decoder_.finish(text_);
    text_.erase(0, take_lines(text_));
    take_rest(true);
  }
  if (error_.empty() && !layout_) decide_layout(true);
  if (!error_.empty()) {
    DecodedFile refused = refuse(error_);
    return refused;
  }
  if (wave_.values.empty()) return refuse("no numbers");
  DecodedFile result = finish_sampling();
  if (!result.error.empty()) return result;
  if (cut_short) {
    wave_.dropped = 0;
    wave_.warnings.push_back("the stream was stopped after its first " + std::to_string(wave_.values.size()) +
                             " values; more values follow and were not read");
  }
  result.holds_more = layout_->holds_more;
  result.wave = std::move(wave_);
  return result;
}

DecodedFile CsvReader::finish_sampling() {
  const CsvLayout& layout = *layout_;
  if (options_.resample > 0) {
    if (!layout.time_column) return refuse("the file has no time column to resample");
    wave_.sampling_frequency = options_.resample;
    wave_.warnings.push_back("the time steps (" + step_text(smallest_step_) + " s \u2026 " + step_text(largest_step_) +
                             " s) were resampled at " + std::to_string(options_.resample) +
                             " Hz: " + std::to_string(wave_.values.size() + wave_.dropped) + " samples");
    return {};
  }
  if (layout.time_column) {
    DecodedFile checked = sampling_from_times(times_, wave_);
    times_ = {};
    return checked;
  }
  if (layout.time_step && !wave_.sampling_frequency) sampling_from_step(*layout.time_step, wave_);
  return {};
}

std::vector<CsvColumn> csv_value_columns(std::string_view bytes) {
  CsvReader reader;
  reader.feed(bytes);
  reader.finish(false);
  // A layout, even of a file refused later (uneven steps, a bad row).
  const std::optional<CsvLayout>& layout = reader.layout();
  if (!layout || layout->single_row) return {};
  return layout->value_columns;
}

DecodedFile parse_csv_file(std::string_view bytes, const CsvOptions& options) {
  CsvReader reader(options);
  reader.feed(bytes);
  return reader.finish(false);
}

DecodedFile parse_csv_file(std::string_view bytes, int column) {
  CsvOptions options;
  options.column = column;
  return parse_csv_file(bytes, options);
}

std::string csv_file_bytes(const Document& doc) {
  const int count = std::clamp(doc.last_index + 1, 0, kBufferSize);
  const bool with_time = doc.sampling_frequency > 0;
  std::string out;
  out.reserve(64 + static_cast<std::size_t>(count) * 40);
  out += "# zrt770 sampling=";
  out += std::to_string(doc.sampling_frequency);
  out += " amplitude=";
  append_shortest(out, doc.amplitude_range);
  out += with_time ? "\ntime (s),voltage (V)\n" : "\nvoltage (V)\n";
  const double frequency = doc.sampling_frequency;
  // A value's text depends on its code alone: each code is formatted once.
  std::vector<std::string> texts(static_cast<std::size_t>(kMaxCode - kMinCode + 1));
  for (int i = 0; i < count; ++i) {
    if (with_time) {
      append_shortest(out, i / frequency);
      out += ',';
    }
    const int code = doc.samples[static_cast<std::size_t>(i)];
    if (code >= kMinCode && code <= kMaxCode) {
      std::string& text = texts[static_cast<std::size_t>(code - kMinCode)];
      if (text.empty()) append_shortest(text, code_to_volts(code, doc.amplitude_range));
      out += text;
    } else {
      append_shortest(out, code_to_volts(code, doc.amplitude_range));
    }
    out += '\n';
  }
  return out;
}

}  // namespace zrt
