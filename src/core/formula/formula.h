#pragma once
// Formula waveforms: an expression of the time, the index and the length,
// parsed by muParser into bytecode and run for every sample of a buffer
// (a full buffer in parts on up to four threads), in volts, then rounded
// to sample codes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/sample_code.h"

namespace zrt {

/// The values the variables `fs` and `A` take (and that `t` derives from).
struct FormulaScale {
  double sampling_frequency = 9999000;  // Hz
  double amplitude_range = 15;          // volts of code +2047
};

inline constexpr std::uint64_t kDefaultFormulaSeed = 1;

enum class FormulaStatus {
  Ok,
  Invalid,    // the parser refused the expression (syntax, unknown name, empty)
  NotFinite,  // a sample came out infinite or not a number
};

struct FormulaOutcome {
  FormulaStatus status = FormulaStatus::Ok;
  std::string message;  // the parser's message, or which index was not finite
  int position = -1;    // character (0-based) where the parser stopped, -1 unknown
  int index = -1;       // the first sample that was not finite
  int clamped = 0;      // samples limited to +-2047

  bool ok() const { return status == FormulaStatus::Ok; }
};

/// Evaluates `expression` at the indices 0 ... volts.size() - 1 (n =
/// volts.size()) into `volts`. rand() and randn() draw from a generator
/// keyed by `seed`, the index and the call's order within the sample, so
/// the samples never depend on how the evaluation is split into threads.
/// An empty `volts` evaluates nothing. On an error `volts` holds nothing useful.
FormulaOutcome evaluate_formula_volts(std::string_view expression, const FormulaScale& scale, std::uint64_t seed,
                                      std::span<double> volts);

/// Evaluates `expression` with n = dest.size() and writes the nearest codes
/// (volts / A x 2047, halves away from zero, limited to +-2047; every code 0
/// for A = 0). On an error `dest` is left as it was.
FormulaOutcome generate_formula(std::string_view expression, const FormulaScale& scale, std::uint64_t seed,
                                std::span<SampleCode> dest);

/// The nearest code of a finite value in volts and whether it was limited
/// (the document's nearest_code of volts / A x 2047).
SampleCode nearest_code(double volts, double amplitude_range, bool& clamped);

}  // namespace zrt
