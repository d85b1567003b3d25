#pragma once
// The level spectrum of a range of sample codes and its peak summary. The
// transform is FFTW3's (double precision, any length); nothing outside this
// subsystem sees it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/sample_code.h"
#include "measure/window.h"

namespace zrt {

inline constexpr double kLevelFloor = -200.0;  // dBFS

/// The one-sided spectrum of N samples: bins k = 0 ... N/2 at k x fs / N.
struct Spectrum {
  int samples = 0;       // N
  double bin_width = 0;  // hertz, fs / N (0 for a sampling frequency of 0)
  Window window = kDefaultWindow;
  std::vector<double> levels;  // dBFS, never below kLevelFloor
  std::vector<double> powers;  // the same as power ratios to full scale, without the floor

  int bins() const { return static_cast<int>(levels.size()); }
  double frequency(int k) const { return k * bin_width; }
};

/// X_k = sum code[n] w[n] e^(-2 pi i k n / N); level_k = 20 log10(c_k |X_k| /
/// (N CG 2047)) dBFS with CG = sum w / N, c_k = 2 except 1 at k = 0 and k = N/2,
/// so a full-scale sine on a bin reads 0 dBFS. No samples give no bins.
Spectrum level_spectrum(std::span<const SampleCode> codes, int sampling_frequency, Window window);

struct Harmonic {
  int order = 0;         // 2 ... 5
  double frequency = 0;  // hertz, order x the fundamental
  double level_dbc = 0;  // the strongest bin within the main lobe around it, against the fundamental
};

struct PeakSummary {
  int bin = 0;                      // the strongest bin outside DC's main lobe
  double cycles = 0;                // its refined position in bins (cycles over the range)
  double fundamental = 0;           // hertz
  double level = 0;                 // dBFS of that bin
  std::vector<Harmonic> harmonics;  // orders 2 ... 5 below fs / 2
  std::optional<double> thd_db;     // harmonics 2 ... 10 below fs / 2; absent when none lies below it
  std::optional<double> thd_percent;
  std::optional<double> sfdr;  // dBc; absent when no bin lies outside both main lobes
};

/// The peak summary of `spectrum`, made of `codes` (the same samples).
/// The fundamental's position is refined by a four-parameter sine fit of
/// the samples; where the fit does not settle near the peak bin, by
/// parabolic interpolation of the three levels around it. Absent for a
/// flat range or when no bin lies outside DC's main lobe.
std::optional<PeakSummary> peak_summary(const Spectrum& spectrum, std::span<const SampleCode> codes);

/// The fundamental of peak_summary in hertz, found the same way but without
/// the level of every bin (what the measurements need); nullopt where
/// peak_summary is absent.
std::optional<double> fundamental_frequency(std::span<const SampleCode> codes, int sampling_frequency, Window window);

}  // namespace zrt

namespace zrt {

/// The spectrum as CSV: the header `frequency (Hz),level (dBFS)` and one row
/// per bin, each number the shortest fixed-point text that reads back the same.
std::string spectrum_csv_text(const Spectrum& spectrum);

}  // namespace zrt
