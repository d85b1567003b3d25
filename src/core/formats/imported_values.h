#pragma once
// The values of a CSV, WAV or NumPy file on their way to sample codes.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "document/app_state.h"
#include "files/source_reading.h"

namespace zrt {

/// What a CSV, WAV or NumPy file holds, before it becomes sample codes.
struct ImportedValues {
  std::vector<double> values;                // the first 131072 values
  std::size_t dropped = 0;                   // values past the 131072nd, not kept
  bool more_follow = false;                  // a stream held more values, not read nor counted
  bool fractions = false;                    // WAV: fractions of full scale; else volts
  std::optional<double> sampling_frequency;  // Hz, when the file carries it
  std::optional<double> amplitude_range;     // V, from the comment this program writes
  std::vector<std::string> warnings;         // what the reader guessed or changed
};

/// The steps of a time column that vary too much to give one sampling frequency.
struct StepRange {
  double smallest = 0;  // s
  double largest = 0;   // s
  double median = 0;    // s
};

/// A reader's answer: the values, or the reason the file was refused.
struct DecodedFile {
  std::optional<ImportedValues> wave;
  std::string error;
  /// The file holds something a write back in its format would drop (other
  /// columns or metadata, other channels, other variables, another element
  /// type): Save then asks for a new name instead of replacing it.
  bool holds_more = false;
  std::optional<StepRange> uneven_steps;  // CSV: refused for these steps; resampling would read it
};

/// A refusal with `reason`.
inline DecodedFile refuse(std::string reason) {
  DecodedFile refused;
  refused.error = std::move(reason);
  return refused;
}

/// The values read.
inline DecodedFile accept(ImportedValues wave) {
  DecodedFile accepted;
  accepted.wave = std::move(wave);
  return accepted;
}

/// A CSV, WAV, NumPy or MATLAB reader as the bytes arrive (fed by
/// read_source).
class ValueReader : public ByteReader {
 public:
  /// The values, or why the file is refused. `cut_short`: a stream was
  /// left unread once the reader held all it keeps.
  virtual DecodedFile finish(bool cut_short) = 0;
};

/// Keeps the first 131072 of `count` values (appended by `value_at(i)`) and
/// counts the rest as dropped. Refuses an empty set ("no numbers") and a
/// value that is not a number.
template <typename ValueAt>
DecodedFile collect_values(std::size_t count, ValueAt value_at, ImportedValues wave = {}) {
  if (count == 0) return refuse("no numbers");
  const std::size_t kept = count < static_cast<std::size_t>(kBufferSize) ? count : kBufferSize;
  wave.values.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const double v = value_at(i);
    if (v != v) return refuse("value " + std::to_string(i + 1) + " is not a number");
    wave.values[i] = v;
  }
  wave.dropped = count - kept;
  return accept(std::move(wave));
}

/// The nearest code of one value: volts over `amplitude_range` (fractions
/// times 2048 for WAV), rounded half away from zero. `clamped` is set when
/// the code lay beyond +/-2047 and was limited to it.
SampleCode value_to_code(double value, bool fractions, float amplitude_range, bool& clamped);

/// Puts the values into doc.samples from index 0 (last index := count - 1)
/// as value_to_code gives them with the document's amplitude range. Returns
/// how many were clamped.
int store_values(const ImportedValues& wave, Document& doc);

/// The volts of samples 0 ... last index (code / 2047 x the amplitude range).
std::vector<double> document_volts(const Document& doc);

/// The largest magnitude among the values (0 for none).
double largest_magnitude(const ImportedValues& wave);

}  // namespace zrt
