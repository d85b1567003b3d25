#include "formats/imported_values.h"

#include <algorithm>
#include <cmath>

namespace zrt {

SampleCode value_to_code(double value, bool fractions, float amplitude_range, bool& clamped) {
  clamped = false;
  // A zero range has no codes to give (as the text format's rule).
  if (!fractions && !(amplitude_range > 0)) return 0;
  return nearest_code(fractions ? value * 2048.0 : value / static_cast<double>(amplitude_range) * kMaxCode, clamped);
}

int store_values(const ImportedValues& wave, Document& doc) {
  int clamped_count = 0;
  const std::size_t count = wave.values.size() < kBufferSize ? wave.values.size() : kBufferSize;
  for (std::size_t i = 0; i < count; ++i) {
    bool clamped = false;
    doc.samples[i] = value_to_code(wave.values[i], wave.fractions, doc.amplitude_range, clamped);
    clamped_count += clamped ? 1 : 0;
  }
  doc.last_index = static_cast<int>(count) - 1;
  return clamped_count;
}

double largest_magnitude(const ImportedValues& wave) {
  double largest = 0;
  // Branch-free (fabs and max compile to single instructions): the values'
  // signs are as good as random.
  for (const double v : wave.values) largest = std::max(largest, std::fabs(v));
  return largest;
}

std::vector<double> document_volts(const Document& doc) {
  const int count = std::clamp(doc.last_index + 1, 0, kBufferSize);
  std::vector<double> volts(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < volts.size(); ++i) volts[i] = code_to_volts(doc.samples[i], doc.amplitude_range);
  return volts;
}

}  // namespace zrt
