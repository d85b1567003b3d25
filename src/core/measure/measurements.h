#pragma once
// Measurements of a range of samples: the values of an oscilloscope's
// measure menu, in volts and seconds.
#include <optional>
#include <string>
#include <vector>

#include "document/app_state.h"
#include "measure/window.h"

namespace zrt {

/// Sample indices first ... last, inclusive.
struct SampleRange {
  int first = 0;
  int last = -1;
  int count() const { return last - first + 1; }
  friend bool operator==(const SampleRange&, const SampleRange&) = default;
};

/// The selection from start to end, clipped to the last index, when that
/// spans at least two samples.
std::optional<SampleRange> selected_range(const AppState& state);

/// What the panel and the script measure: the selected range, else the
/// whole waveform (empty when the document has no samples).
SampleRange measured_range(const AppState& state);

struct Measurements {
  int samples = 0;
  std::optional<double> duration;  // seconds; absent for a sampling frequency of 0
  double min = 0, max = 0, peak_to_peak = 0, mean = 0, rms = 0, ac_rms = 0;  // volts
  std::optional<double> frequency;                                           // hertz
  std::optional<double> period;                                              // seconds
};

/// Levels of samples in `range` (which must lie within the waveform and
/// hold at least one sample), v = code / 2047 x amplitude range in double
/// precision; no frequency.
Measurements measure_levels(const Document& doc, SampleRange range);

/// measure_levels and the frequency: the spectrum's fundamental with
/// `window`, absent when the range is flat, the sampling frequency is 0 or
/// frequency x duration < 2; the period is 1 / frequency.
Measurements measure(const Document& doc, SampleRange range, Window window = kDefaultWindow);

/// The selection read as a pair of cursors.
struct CursorValues {
  std::optional<double> delta_t;          // (end - start) / fs, seconds
  std::optional<double> inverse_delta_t;  // hertz
  double delta_v = 0;                     // volts between the top and bottom levels
};
CursorValues cursor_values(const Document& doc, const Selection& selection);

/// Shortest fixed-point text that reads back as the same double ("0.5", "-3", "1250000").
std::string number_text(double value);

/// The named values in the order the tool prints them: samples, duration,
/// min, max, peak-to-peak, mean, rms, ac-rms, frequency, period (the absent
/// ones left out).
std::vector<std::pair<std::string, double>> measurement_items(const Measurements& m);

/// The script's line: `samples=... duration=... ... period=...`.
std::string measurement_line(const Measurements& m);

}  // namespace zrt
