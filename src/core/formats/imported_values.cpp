#include "formats/imported_values.h"

#include <algorithm>
#include <cmath>

namespace zrt {

namespace {

// The nearest code of a value already in code units, half away from zero;
// clamped (and said so) beyond +/-2047. Exact: the fraction x - trunc(x) of
// a value this small has no rounding error.
SampleCode nearest_code(double scaled, bool& clamped) {
  clamped = false;
  // Compared before any conversion, so that infinities and huge values
  // never reach an integer.
  if (!(scaled < kMaxCode + 0.5)) {
    clamped = true;
    return kMaxCode;
  }
  if (!(scaled > kMinCode - 0.5)) {
    clamped = true;
    return kMinCode;
  }
  int code = static_cast<int>(scaled);
  const double fraction = scaled - code;
  if (fraction >= 0.5) ++code;
  if (fraction <= -0.5) --code;
  return static_cast<SampleCode>(code);
}

}  // namespace

SampleCode value_to_code(double value, bool fractions, float amplitude_range, bool& clamped) {
  clamped = false;
  // A zero range has no codes to give (as the text format's rule).
  if (!fractions && !(amplitude_range > 0)) return 0;
  return nearest_code(fractions ? value * 2048.0 : value / static_cast<double>(amplitude_range) * kMaxCode, clamped);
}

int store_values(const ImportedValues& wave, Document& doc) {
  int clamped_count = 0;
  const std::size_t count = wave.values.size() < kBufferSize ? wave.values.size() : kBufferSize;
  const bool usable_range = wave.fractions || doc.amplitude_range > 0;
  const double range = doc.amplitude_range;
  for (std::size_t i = 0; i < count; ++i) {
    bool clamped = false;
    const double v = wave.values[i];
    // The same expression as value_to_code, so both give the same codes.
    doc.samples[i] = usable_range ? nearest_code(wave.fractions ? v * 2048.0 : v / range * kMaxCode, clamped) : 0;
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
