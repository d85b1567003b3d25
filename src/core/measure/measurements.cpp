#include "measure/measurements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "measure/spectrum.h"

namespace zrt {

namespace {

std::span<const SampleCode> codes_of(const Document& doc, SampleRange range) {
  return std::span<const SampleCode>(doc.samples)
      .subspan(static_cast<std::size_t>(range.first), static_cast<std::size_t>(range.count()));
}

}  // namespace

std::optional<SampleRange> selected_range(const AppState& state) {
  const int last = std::min(state.selection.end, state.doc.last_index);
  if (state.selection.start < 0 || last - state.selection.start < 1) return std::nullopt;
  return SampleRange{state.selection.start, last};
}

SampleRange measured_range(const AppState& state) {
  if (const auto selected = selected_range(state)) return *selected;
  return SampleRange{0, state.doc.last_index};
}

Measurements measure_levels(const Document& doc, SampleRange range) {
  Measurements m;
  const auto codes = codes_of(doc, range);
  m.samples = range.count();
  if (doc.sampling_frequency > 0) m.duration = static_cast<double>(m.samples) / doc.sampling_frequency;
  if (codes.empty()) return m;
  // Integer sums are exact (131072 x 2047^2 fits easily); volts are made once at the end.
  long long sum = 0;
  long long sum_squares = 0;
  int lowest = kMaxCode;
  int highest = kMinCode;
  for (const SampleCode c : codes) {
    sum += c;
    sum_squares += static_cast<long long>(c) * c;
    lowest = std::min<int>(lowest, c);
    highest = std::max<int>(highest, c);
  }
  const double scale = static_cast<double>(doc.amplitude_range) / kMaxCode;
  const double n = m.samples;
  const double mean_code = static_cast<double>(sum) / n;
  const double mean_square = static_cast<double>(sum_squares) / n;
  // The variance from exact integers, n sum(c^2) - sum(c)^2 (below 2^57 for
  // 131072 samples): no cancellation.
  const auto centred = static_cast<double>(sum_squares * m.samples - sum * sum);
  m.min = lowest * scale;
  m.max = highest * scale;
  m.peak_to_peak = (highest - lowest) * scale;
  m.mean = mean_code * scale;
  m.rms = std::sqrt(mean_square) * std::abs(scale);
  m.ac_rms = std::sqrt(std::max(0.0, centred)) / n * std::abs(scale);
  return m;
}

Measurements measure(const Document& doc, SampleRange range, Window window) {
  Measurements m = measure_levels(doc, range);
  if (!m.duration || m.samples < 2) return m;
  const auto codes = codes_of(doc, range);
  const auto fundamental = fundamental_frequency(codes, doc.sampling_frequency, window);
  if (!fundamental || !(*fundamental * *m.duration >= 2)) return m;
  m.frequency = *fundamental;
  m.period = 1.0 / *fundamental;
  return m;
}

CursorValues cursor_values(const Document& doc, const Selection& selection) {
  CursorValues v;
  if (doc.sampling_frequency > 0) {
    v.delta_t = static_cast<double>(selection.end - selection.start) / doc.sampling_frequency;
    if (*v.delta_t > 0) v.inverse_delta_t = 1.0 / *v.delta_t;
  }
  v.delta_v = (selection.top - selection.bottom) * static_cast<double>(doc.amplitude_range) / kMaxCode;
  return v;
}

std::string number_text(double value) {
  char buffer[400];  // the longest fixed text of a double has about 330 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::vector<std::pair<std::string, double>> measurement_items(const Measurements& m) {
  std::vector<std::pair<std::string, double>> items = {{"samples", m.samples}};
  if (m.duration) items.emplace_back("duration", *m.duration);
  items.insert(items.end(), {{"min", m.min},
                             {"max", m.max},
                             {"peak-to-peak", m.peak_to_peak},
                             {"mean", m.mean},
                             {"rms", m.rms},
                             {"ac-rms", m.ac_rms}});
  if (m.frequency) items.emplace_back("frequency", *m.frequency);
  if (m.period) items.emplace_back("period", *m.period);
  return items;
}

std::string measurement_line(const Measurements& m) {
  std::string line;
  for (const auto& [key, value] : measurement_items(m)) {
    line += (line.empty() ? "" : " ") + key + "=" + number_text(value);
  }
  return line;
}

}  // namespace zrt
