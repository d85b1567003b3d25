#include "measure/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <numeric>

#include "measure/fftw_module_api.h"
#include "measure/measurements.h"
#include "measure/sine_fit.h"
#include "modules/module_loader.h"

namespace zrt {

namespace {

using Fftw = zrt770_fftw_module;

struct FftwFree {
  const Fftw* fftw;
  void operator()(void* p) const { fftw->free(p); }
};
struct PlanDestroy {
  const Fftw* fftw;
  void operator()(fftw_plan_s* p) const { fftw->destroy_plan(p); }
};

using ComplexBuffer = std::unique_ptr<fftw_complex, FftwFree>;

ComplexBuffer complex_buffer(const Fftw& fftw, std::size_t n) {
  ComplexBuffer buffer(fftw.alloc_complex(n), FftwFree{&fftw});
  std::fill_n(&buffer.get()[0][0], 2 * n, 0.0);
  return buffer;
}

// |X_k|^2 for k = 0 ... N/2 of the real input, by FFTW's real transform.
std::vector<double> squared_magnitudes_direct(const Fftw& fftw, const std::vector<double>& input) {
  const int n = static_cast<int>(input.size());
  const int bins = n / 2 + 1;
  std::unique_ptr<double, FftwFree> in(fftw.alloc_real(input.size()), FftwFree{&fftw});
  ComplexBuffer out(fftw.alloc_complex(static_cast<std::size_t>(bins)), FftwFree{&fftw});
  // FFTW_ESTIMATE plans without touching the arrays, quickly enough to plan anew for each range.
  std::unique_ptr<fftw_plan_s, PlanDestroy> plan(fftw.plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_ESTIMATE),
                                                 PlanDestroy{&fftw});
  std::copy(input.begin(), input.end(), in.get());
  fftw.execute(plan.get());
  std::vector<double> result(static_cast<std::size_t>(bins));
  for (int k = 0; k < bins; ++k) {
    const double re = out.get()[k][0];
    const double im = out.get()[k][1];
    result[static_cast<std::size_t>(k)] = re * re + im * im;
  }
  return result;
}

int largest_prime_factor(int n) {
  int largest = 1;
  for (int p = 2; static_cast<long long>(p) * p <= n; ++p) {
    while (n % p == 0) {
      largest = p;
      n /= p;
    }
  }
  return std::max(largest, n);
}

// The same by Bluestein's chirp: X_k = w_k sum_n (x_n w_n) conj(w_(k-n)) with
// w_n = e^(-i pi n^2 / N), a convolution done with power-of-two transforms.
// FFTW's own algorithms for a length with a large prime factor plan and run
// several times slower than this (a prime near 131072: about 35 ms).
std::vector<double> squared_magnitudes_bluestein(const Fftw& fftw, const std::vector<double>& input) {
  const auto n = input.size();
  std::size_t m = 1;
  while (m < 2 * n - 1) m *= 2;
  // The chirp's angle from n^2 mod 2N in integers, exact for any length.
  std::vector<std::complex<double>> chirp(n);
  for (std::size_t j = 0; j < n; ++j) {
    const auto turn = static_cast<double>((static_cast<unsigned long long>(j) * j) % (2 * n));
    chirp[j] = std::polar(1.0, -std::numbers::pi * turn / static_cast<double>(n));
  }
  auto a = complex_buffer(fftw, m);
  auto b = complex_buffer(fftw, m);
  for (std::size_t j = 0; j < n; ++j) {
    a.get()[j][0] = input[j] * chirp[j].real();
    a.get()[j][1] = input[j] * chirp[j].imag();
    b.get()[j][0] = chirp[j].real();
    b.get()[j][1] = -chirp[j].imag();
    if (j > 0) {
      b.get()[m - j][0] = chirp[j].real();
      b.get()[m - j][1] = -chirp[j].imag();
    }
  }
  const int size = static_cast<int>(m);
  const std::unique_ptr<fftw_plan_s, PlanDestroy> forward_a(
      fftw.plan_dft_1d(size, a.get(), a.get(), FFTW_FORWARD, FFTW_ESTIMATE), PlanDestroy{&fftw});
  const std::unique_ptr<fftw_plan_s, PlanDestroy> forward_b(
      fftw.plan_dft_1d(size, b.get(), b.get(), FFTW_FORWARD, FFTW_ESTIMATE), PlanDestroy{&fftw});
  const std::unique_ptr<fftw_plan_s, PlanDestroy> backward(
      fftw.plan_dft_1d(size, a.get(), a.get(), FFTW_BACKWARD, FFTW_ESTIMATE), PlanDestroy{&fftw});
  fftw.execute(forward_a.get());
  fftw.execute(forward_b.get());
  for (std::size_t j = 0; j < m; ++j) {
    const std::complex<double> product =
        std::complex<double>(a.get()[j][0], a.get()[j][1]) * std::complex<double>(b.get()[j][0], b.get()[j][1]);
    a.get()[j][0] = product.real();
    a.get()[j][1] = product.imag();
  }
  fftw.execute(backward.get());
  const std::size_t bins = n / 2 + 1;
  std::vector<double> result(bins);
  const double scale = 1.0 / static_cast<double>(m);
  for (std::size_t k = 0; k < bins; ++k) {
    // |w_k| = 1: the magnitude needs no final chirp.
    const double re = a.get()[k][0] * scale;
    const double im = a.get()[k][1] * scale;
    result[k] = re * re + im * im;
  }
  return result;
}

// Lengths whose largest prime factor is above this go through Bluestein's chirp.
constexpr int kLargestDirectPrime = 1000;

// FFTW is loaded with its module on the first transform; a missing module
// (a broken installation) throws ModuleUnavailable.
std::vector<double> squared_magnitudes(const std::vector<double>& input) {
  const Fftw& fftw = required_module_table<Fftw>({"fftw", "FFT module"}, ZRT770_FFTW_MODULE_VERSION);
  const int n = static_cast<int>(input.size());
  return largest_prime_factor(n) > kLargestDirectPrime ? squared_magnitudes_bluestein(fftw, input)
                                                       : squared_magnitudes_direct(fftw, input);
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

double level_of(double power) { return power > 0 ? std::max(kLevelFloor, 10 * std::log10(power)) : kLevelFloor; }

// The vertex of the parabola through the three levels around bin k.
double interpolated_position(const std::vector<double>& powers, int k) {
  if (k <= 0 || k + 1 >= static_cast<int>(powers.size())) return k;
  const double a = level_of(powers[static_cast<std::size_t>(k - 1)]);
  const double b = level_of(powers[static_cast<std::size_t>(k)]);
  const double c = level_of(powers[static_cast<std::size_t>(k + 1)]);
  const double denominator = a - 2 * b + c;
  if (!(denominator < 0)) return k;
  return k + std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5);
}

double refined_position(const std::vector<double>& powers, std::span<const SampleCode> codes, int k) {
  const double guess = interpolated_position(powers, k);
  const auto fitted = fit_sine_cycles(codes, guess, 1.0);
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

// The bins' powers as ratios to full scale: (c_k |X_k| / (N CG 2047))^2.
std::vector<double> bin_powers(std::span<const SampleCode> codes, Window window) {
  if (codes.empty()) return {};
  const int n = static_cast<int>(codes.size());
  const auto w = window_values(window, n);
  std::vector<double> input(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) input[i] = codes[i] * w[i];
  const auto squared = squared_magnitudes(input);
  const double gain = std::accumulate(w.begin(), w.end(), 0.0);  // N x CG
  const double full_scale = gain * kMaxCode;
  const double single_side = 4.0 / (full_scale * full_scale);
  std::vector<double> powers(squared.size());
  for (std::size_t k = 0; k < squared.size(); ++k) {
    const bool single = k == 0 || 2 * k == codes.size();
    powers[k] = squared[k] * (single ? single_side / 4 : single_side);
  }
  return powers;
}

// The strongest bin outside DC's main lobe; nullopt for a flat range or
// when there is no such bin.
std::optional<int> peak_bin(const std::vector<double>& powers, std::span<const SampleCode> codes, Window window) {
  if (codes.empty()) return std::nullopt;
  const auto [lowest, highest] = std::minmax_element(codes.begin(), codes.end());
  const int half = main_lobe_half_width(window);
  if (*lowest == *highest || half >= static_cast<int>(powers.size())) return std::nullopt;
  const int k = static_cast<int>(std::max_element(powers.begin() + half, powers.end()) - powers.begin());
  if (!(powers[static_cast<std::size_t>(k)] > 0)) return std::nullopt;
  return k;
}

}  // namespace

Spectrum level_spectrum(std::span<const SampleCode> codes, int sampling_frequency, Window window) {
  Spectrum s;
  s.window = window;
  s.samples = static_cast<int>(codes.size());
  if (codes.empty()) return s;
  s.bin_width = static_cast<double>(sampling_frequency) / s.samples;
  s.powers = bin_powers(codes, window);
  s.levels.resize(s.powers.size());
  std::transform(s.powers.begin(), s.powers.end(), s.levels.begin(), level_of);
  return s;
}

std::optional<double> fundamental_frequency(std::span<const SampleCode> codes, int sampling_frequency, Window window) {
  const auto powers = bin_powers(codes, window);
  const auto k = peak_bin(powers, codes, window);
  if (!k) return std::nullopt;
  return refined_position(powers, codes, *k) * sampling_frequency / static_cast<double>(codes.size());
}

std::optional<PeakSummary> peak_summary(const Spectrum& s, std::span<const SampleCode> codes) {
  const auto peak = peak_bin(s.powers, codes, s.window);
  if (!peak) return std::nullopt;
  const int k = *peak;
  PeakSummary p;
  p.bin = k;
  p.cycles = refined_position(s.powers, codes, k);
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
