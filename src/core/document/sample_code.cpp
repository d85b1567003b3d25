#include "document/sample_code.h"

#include <cmath>

namespace zrt {

SampleCode volts_to_code(double volts, double amplitude_range) {
  if (amplitude_range == 0.0) return 0;
  const double code = volts / amplitude_range * 2047.0;
  if (std::isnan(code)) return 0;
  // Saturate before truncating: a huge ratio must not overflow the integer.
  if (code >= kMaxCode) return kMaxCode;
  if (code <= kMinCode) return kMinCode;
  return clamp_code(static_cast<long long>(code));
}

double index_to_time(int index, int sampling_frequency) {
  if (sampling_frequency == 0) return 0.0;
  return static_cast<double>(index) / sampling_frequency;
}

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
  // Exact: the fraction x - trunc(x) of a value this small has no rounding error.
  int code = static_cast<int>(scaled);
  const double fraction = scaled - code;
  if (fraction >= 0.5) ++code;
  if (fraction <= -0.5) --code;
  return static_cast<SampleCode>(code);
}

}  // namespace zrt
