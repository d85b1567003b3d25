#include "formats/csv_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "formats/number_io.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

constexpr char kBlanks = ' ';  // delimiter word for runs of blanks and tabs
constexpr std::size_t kMaxFields = 64;

struct Dialect {
  char delimiter;
  char decimal_mark;
};

// The words of a line separated by blanks and tabs, at most kMaxFields.
std::size_t split_words(std::string_view line, std::array<std::string_view, kMaxFields>& words) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size() && count < kMaxFields) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    words[count++] = line.substr(start, i - start);
  }
  return count;
}

// Parses every field of a row as it is split (no field list: this runs for
// every row); the count of numbers, or 0 when a field is no number or there
// are more than kMaxFields. Trailing empty fields, as some oscilloscopes
// write, are dropped; an empty field before a number is no row.
std::size_t parse_row(std::string_view line, Dialect d, std::array<double, kMaxFields>& numbers) {
  std::size_t count = 0;
  bool empty_seen = false;
  auto take = [&](std::string_view field) {
    if (field.find_first_not_of(" \t\r") == std::string_view::npos) {
      empty_seen = true;
      return true;
    }
    if (empty_seen || count == kMaxFields) return false;
    const auto value = parse_number_field(field, d.decimal_mark);
    if (!value) return false;
    numbers[count++] = *value;
    return true;
  };
  if (d.delimiter == kBlanks) {
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      if (i == line.size()) break;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      if (!take(line.substr(start, i - start))) return 0;
    }
    return count;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(d.delimiter, start);
    if (!take(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start))) return 0;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return count;
}

// The first dialect under which `line` is a row of numbers: a delimiter
// found in the line, tab and semicolon also with a decimal comma; blanks last.
std::optional<Dialect> detect_dialect(std::string_view line, std::array<double, kMaxFields>& numbers) {
  constexpr std::array<Dialect, 6> kDialects{
      {{'\t', '.'}, {'\t', ','}, {';', '.'}, {';', ','}, {',', '.'}, {kBlanks, '.'}}};
  for (const Dialect d : kDialects) {
    if (d.delimiter != kBlanks && line.find(d.delimiter) == std::string_view::npos) continue;
    if (parse_row(line, d, numbers) > 0) return d;
  }
  return std::nullopt;
}

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

bool is_comment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

// "# zrt770 sampling=HZ amplitude=V": takes the values it finds.
void read_own_comment(std::string_view line, ImportedValues& wave) {
  const std::size_t at = line.find("zrt770 ");
  if (at == std::string_view::npos) return;
  std::array<std::string_view, kMaxFields> words;
  const std::size_t count = split_words(line.substr(at), words);
  for (std::size_t i = 1; i < count; ++i) {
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
std::optional<std::string> sampling_from_times(const std::vector<double>& times, ImportedValues& wave) {
  if (times.size() < 2) return std::nullopt;
  std::vector<double> steps(times.size() - 1);
  for (std::size_t i = 1; i < times.size(); ++i) steps[i - 1] = times[i] - times[i - 1];
  std::vector<double> sorted = steps;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  const double median = *middle;
  if (!(median > 0)) return std::string("the time column does not increase");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (std::fabs(steps[i] - median) > 0.01 * median) {
      return "the time steps vary by more than 1 % (step " + std::to_string(i + 1) +
             " of the time column); the file would need resampling";
    }
  }
  if (!wave.sampling_frequency) wave.sampling_frequency = std::round(1.0 / median);
  return std::nullopt;
}

}  // namespace

DecodedFile parse_csv_file(std::string_view bytes, int column) {
  ImportedValues wave;
  std::vector<double> times;
  std::vector<double>& values = wave.values;
  // A row takes a few bytes at least: enough room for most files at once.
  values.reserve(std::min<std::size_t>(bytes.size() / 4 + 1, kBufferSize));
  std::optional<Dialect> dialect;
  std::size_t value_field = 0;  // 0-based
  bool has_time = false;
  std::array<double, kMaxFields> numbers{};
  std::size_t line_number = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    if (is_blank(line)) continue;
    if (is_comment(line)) {
      read_own_comment(line, wave);
      continue;
    }
    std::size_t count = 0;
    if (!dialect) {
      dialect = detect_dialect(line, numbers);
      if (!dialect) continue;  // a header or metadata line
      count = parse_row(line, *dialect, numbers);
      has_time = count >= 2;
      value_field = column > 0 ? static_cast<std::size_t>(column - 1) : (has_time ? 1 : 0);
    } else {
      count = parse_row(line, *dialect, numbers);
      if (count == 0) return refuse("line " + std::to_string(line_number) + " is not a row of numbers");
    }
    if (value_field >= count) {
      return refuse("line " + std::to_string(line_number) + " has no column " + std::to_string(value_field + 1));
    }
    if (values.size() < static_cast<std::size_t>(kBufferSize)) {
      values.push_back(numbers[value_field]);
      if (has_time) {
        if (times.empty()) times.reserve(values.capacity());
        times.push_back(numbers[0]);
      }
    } else {
      ++wave.dropped;
    }
  }
  if (values.empty()) return refuse("no numbers");
  if (has_time) {
    if (auto error = sampling_from_times(times, wave)) return refuse(std::move(*error));
  }
  // Every value passed parse_number_field, which takes finite numbers only.
  return {std::move(wave), {}};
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
