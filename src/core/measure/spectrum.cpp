#include "measure/spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numeric>

#include "measure/measurements.h"
#include "measure/sine_fit.h"

namespace zrt {

namespace {

struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};
struct PlanDestroy {
  void operator()(fftw_plan_s* p) const { fftw_destroy_plan(p); }
};

// |X_k|^2 for k = 0 ... N/2 of the real input.
std::vector<double> squared_magnitudes(const std::vector<double>& input) {
  const int n = static_cast<int>(input.size());
  const int bins = n / 2 + 1;
  std::unique_ptr<double, FftwFree> in(fftw_alloc_real(input.size()));
  std::unique_ptr<fftw_complex, FftwFree> out(fftw_alloc_complex(static_cast<std::size_t>(bins)));
  // FFTW_ESTIMATE plans without touching the arrays, quickly enough to plan anew for each range.
  std::unique_ptr<fftw_plan_s, PlanDestroy> plan(fftw_plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_ESTIMATE));
  std::copy(input.begin(), input.end(), in.get());
  fftw_execute(plan.get());
  std::vector<double> result(static_cast<std::size_t>(bins));
  for (int k = 0; k < bins; ++k) {
    const double re = out.get()[k][0];
    const double im = out.get()[k][1];
    result[static_cast<std::size_t>(k)] = re * re + im * im;
  }
  return result;
}

// Bins within the main lobe around the position x (in bins): |k - x| < half width.
struct BinSpan {
  int first, last;  // inclusive; empty when first > last
};
BinSpan lobe_bins(double x, int half_width, int bins) {
  const int first = std::max(0, static_cast<int>(std::floor(x - half_width)) + 1);
  const int last = std::min(bins - 1, static_cast<int>(std::ceil(x + half_width)) - 1);
  return {first, last};
}

double lobe_power(const Spectrum& s, double x) {
  const auto span = lobe_bins(x, main_lobe_half_width(s.window), s.bins());
  double sum = 0;
  for (int k = span.first; k <= span.last; ++k) sum += s.powers[static_cast<std::size_t>(k)];
  return sum;
}

double lobe_peak_level(const Spectrum& s, double x) {
  const auto span = lobe_bins(x, main_lobe_half_width(s.window), s.bins());
  double best = kLevelFloor;
  for (int k = span.first; k <= span.last; ++k) best = std::max(best, s.levels[static_cast<std::size_t>(k)]);
  return best;
}

// The vertex of the parabola through the three levels around bin k.
double interpolated_position(const Spectrum& s, int k) {
  if (k <= 0 || k + 1 >= s.bins()) return k;
  const double a = s.levels[static_cast<std::size_t>(k - 1)];
  const double b = s.levels[static_cast<std::size_t>(k)];
  const double c = s.levels[static_cast<std::size_t>(k + 1)];
  const double denominator = a - 2 * b + c;
  if (!(denominator < 0)) return k;
  return k + std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5);
}

double refined_position(const Spectrum& s, std::span<const SampleCode> codes, int k) {
  const double guess = interpolated_position(s, k);
  std::vector<double> y(codes.begin(), codes.end());
  const auto fitted = fit_sine_cycles(y, guess, 1.0);
  return fitted ? *fitted : guess;
}

void add_harmonics(const Spectrum& s, PeakSummary& p) {
  const double nyquist_bins = s.samples / 2.0;
  const double fundamental_power = lobe_power(s, p.cycles);
  double harmonic_power = 0;
  bool any_below = false;
  for (int order = 2; order <= 10; ++order) {
    const double x = order * p.cycles;
    if (!(x < nyquist_bins)) break;
    any_below = true;
    harmonic_power += lobe_power(s, x);
    if (order <= 5) p.harmonics.push_back({order, order * p.fundamental, lobe_peak_level(s, x) - p.level});
  }
  if (!any_below || !(fundamental_power > 0)) return;
  const double ratio = harmonic_power / fundamental_power;
  p.thd_db = std::max(kLevelFloor, 10 * std::log10(ratio));
  p.thd_percent = 100 * std::sqrt(ratio);
}

void add_sfdr(const Spectrum& s, PeakSummary& p) {
  const int half = main_lobe_half_width(s.window);
  std::optional<double> spur;
  for (int k = half; k < s.bins(); ++k) {
    if (std::abs(k - p.cycles) < half) continue;
    spur = std::max(spur.value_or(kLevelFloor), s.levels[static_cast<std::size_t>(k)]);
  }
  if (spur) p.sfdr = p.level - *spur;
}

}  // namespace

Spectrum level_spectrum(std::span<const SampleCode> codes, int sampling_frequency, Window window) {
  Spectrum s;
  s.window = window;
  s.samples = static_cast<int>(codes.size());
  if (codes.empty()) return s;
  const int n = s.samples;
  s.bin_width = static_cast<double>(sampling_frequency) / n;
  const auto w = window_values(window, n);
  std::vector<double> input(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) input[i] = codes[i] * w[i];
  const auto squared = squared_magnitudes(input);
  const double gain = std::accumulate(w.begin(), w.end(), 0.0);  // N x CG
  const double full_scale = gain * kMaxCode;
  const double single_side = 4.0 / (full_scale * full_scale);
  s.levels.resize(squared.size());
  s.powers.resize(squared.size());
  for (std::size_t k = 0; k < squared.size(); ++k) {
    const bool single = k == 0 || 2 * k == codes.size();
    const double power = squared[k] * (single ? single_side / 4 : single_side);
    s.powers[k] = power;
    s.levels[k] = power > 0 ? std::max(kLevelFloor, 10 * std::log10(power)) : kLevelFloor;
  }
  return s;
}

std::optional<PeakSummary> peak_summary(const Spectrum& s, std::span<const SampleCode> codes) {
  const auto [lowest, highest] = std::minmax_element(codes.begin(), codes.end());
  if (codes.empty() || *lowest == *highest) return std::nullopt;
  const int half = main_lobe_half_width(s.window);
  if (half >= s.bins()) return std::nullopt;
  const auto first = s.powers.begin() + half;
  const int k = static_cast<int>(std::max_element(first, s.powers.end()) - s.powers.begin());
  if (!(s.powers[static_cast<std::size_t>(k)] > 0)) return std::nullopt;
  PeakSummary p;
  p.bin = k;
  p.cycles = refined_position(s, codes, k);
  p.fundamental = p.cycles * s.bin_width;
  p.level = s.levels[static_cast<std::size_t>(k)];
  add_harmonics(s, p);
  add_sfdr(s, p);
  return p;
}

std::string spectrum_csv_text(const Spectrum& s) {
  std::string text = "frequency (Hz),level (dBFS)\n";
  text.reserve(static_cast<std::size_t>(s.bins()) * 32);
  for (int k = 0; k < s.bins(); ++k) {
    text += number_text(s.frequency(k));
    text += ',';
    text += number_text(s.levels[static_cast<std::size_t>(k)]);
    text += '\n';
  }
  return text;
}

}  // namespace zrt
