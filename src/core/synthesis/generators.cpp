#include "synthesis/generators.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace zrt {

namespace {

// The value the generators use for 2 pi.
constexpr double kTwoPi = 6.283185307176;

constexpr std::array<std::string_view, kShapeCount> kShapeNames = {
    "   SINE  ", "  SQUARE ", " TRIANGLE", "   RAMP  ", "  SIN X/X", " EXP RIZE", " EXP FALL", "  NOISE  ", "    DC   ",
};

// Limits to the full scale, truncates toward zero; a NaN (the ramp's 0/0)
// becomes 0.
SampleCode output_code(double y, double full_scale) {
  if (std::isnan(y)) return 0;
  if (y > full_scale) y = full_scale;
  if (y < -full_scale) y = -full_scale;
  // A full scale beyond the code range would not fit 16 bits; saturate.
  if (y > 32767.0) y = 32767.0;
  if (y < -32768.0) y = -32768.0;
  return static_cast<SampleCode>(static_cast<int>(y));
}

// Integer part of `x` reduced into 0 ... n - 1. Held in double so that a
// start position far beyond the int range (a tiny cycle count) converts
// without overflow; fmod of an integral double is exact.
int reduce_start_index(double x, int n) {
  if (!std::isfinite(x)) return 0;
  double s = std::fmod(std::trunc(x), static_cast<double>(n));
  if (s < 0) s += n;  // only reachable with a phase outside the dialog's range
  int index = static_cast<int>(s);
  return index < n ? index : 0;
}

// Writes the codes of the periodic shapes circularly from a start index,
// so that every index is written once: from the start to the end of the
// array, then from 0 up to the start.
class CircularFill {
 public:
  CircularFill(std::span<SampleCode> dest, int start, double full_scale)
      : dest_(dest), n_(static_cast<int>(dest.size())), start_(start), pos_(start), full_scale_(full_scale) {}

  bool full() const { return full_; }

  // Stores one code at the write position; false (nothing stored) once the
  // array is complete.
  bool put_code(SampleCode code) {
    if (full_) return false;
    if (pos_ >= n_) {
      pos_ = 0;
      wrapped_ = true;
    }
    if (wrapped_ && pos_ >= start_) {
      full_ = true;
      return false;
    }
    dest_[static_cast<std::size_t>(pos_)] = code;
    ++pos_;
    ++written_;
    return true;
  }

  bool put(double y) { return put_code(output_code(y, full_scale_)); }

  long long written() const { return written_; }

 private:
  std::span<SampleCode> dest_;
  int n_;
  int start_;
  int pos_;
  double full_scale_;
  bool wrapped_ = false;
  bool full_ = false;
  long long written_ = 0;
};

// Runs whole periods until the array is full. Periods are nominally counted
// t = 0, 100, ... while t < 100 c; with c > 0 the array is full by then, and
// going on until it is guards against a rounding-short last period. A period
// that writes nothing (degenerate segment lengths) ends the fill.
template <typename Period>
void fill_periods(CircularFill& fill, double cycles, Period period) {
  if (!(cycles > 0)) return;
  while (!fill.full()) {
    long long before = fill.written();
    period();
    if (fill.written() == before) return;
  }
}

// Writes `y(u)` for u = 0, 1, ... while u < length; stops when full.
template <typename Value>
void segment(CircularFill& fill, double length, Value y) {
  for (double u = 0; u < length && !fill.full(); u += 1) fill.put(y(u));
}

double half_scale(const GeneratorArgs& a) { return a.full_scale / 2; }

void generate_sine(std::span<SampleCode> dest, const GeneratorArgs& a) {
  const int n = static_cast<int>(dest.size());
  const double k = 3.6e8 * a.cycles / n;
  for (int i = 0; i < n; ++i) {
    double theta = (a.phase * 1e6 + i * k) * kTwoPi / 3.6e8;
    double y = (std::sin(theta) * a.amplitude + a.offset) * half_scale(a);
    dest[static_cast<std::size_t>(i)] = output_code(y, a.full_scale);
  }
}

void generate_noise(std::span<SampleCode> dest, const GeneratorArgs& a, std::uint32_t& noise_state) {
  for (auto& code : dest) {
    double r = next_noise(noise_state);
    double y = ((r / 32767 * 2000 - 1000) * a.amplitude / 1000 + a.offset) * half_scale(a);
    code = output_code(y, a.full_scale);
  }
}

void generate_dc(std::span<SampleCode> dest, const GeneratorArgs& a) {
  double y = a.offset * a.full_scale / 2;
  for (auto& code : dest) code = output_code(y, a.full_scale);
}

// Start position of square and triangle: phases 0 ... 180 span the duty
// part of the period, 180 ... 360 the rest.
double duty_start(double period, const GeneratorArgs& a) {
  if (a.phase < 180) return period - period * a.duty * a.phase / 180;
  return period - period * a.duty - period * (1 - a.duty) * (a.phase - 180) / 180;
}

double plain_start(double period, const GeneratorArgs& a) { return period - period * a.phase / 360; }

void generate_periodic(int shape, std::span<SampleCode> dest, const GeneratorArgs& a) {
  const int n = static_cast<int>(dest.size());
  const double period = n / a.cycles;
  const bool duty_shape = shape == Square || shape == Triangle;
  int start = 0;
  if (a.phase != 0) {
    start = reduce_start_index(duty_shape ? duty_start(period, a) : plain_start(period, a), n);
  }
  CircularFill fill(dest, start, a.full_scale);
  const double s2 = half_scale(a);
  const double amp = a.amplitude;
  const double off = a.offset;

  switch (shape) {
    case Square: {
      const double high = (amp + off) * a.full_scale / 2;
      const double low = (off - amp) * a.full_scale / 2;
      fill_periods(fill, a.cycles, [&] {
        segment(fill, period * a.duty, [&](double) { return high; });
        segment(fill, period * (1 - a.duty), [&](double) { return low; });
      });
      break;
    }
    case Triangle: {
      const double rise = period * a.duty / 2;
      const double fall = period * (1 - a.duty);
      fill_periods(fill, a.cycles, [&] {
        segment(fill, rise, [&](double u) { return (amp * u / rise + off) * a.full_scale / 2; });
        segment(fill, fall, [&](double u) { return (amp - amp * u / (fall / 2) + off) * a.full_scale / 2; });
        segment(fill, rise, [&](double u) { return (amp * u / rise - amp + off) * a.full_scale / 2; });
      });
      break;
    }
    case Ramp:
      fill_periods(fill, a.cycles, [&] {
        segment(fill, period, [&](double u) { return (2 * amp * u / (period - 1) - amp + off) * a.full_scale / 2; });
      });
      break;
    case ExpRise:
      fill_periods(fill, a.cycles, [&] {
        segment(fill, period,
                [&](double u) { return ((1 - std::exp(a.damping * u / period)) * amp + off) * a.full_scale / 2; });
      });
      break;
    case ExpFall: {
      // Once a period reaches the top code, the rest of it is held there.
      const double top = std::trunc(a.full_scale);
      const SampleCode hold_code = output_code(top, a.full_scale);
      fill_periods(fill, a.cycles, [&] {
        bool hold = false;
        for (double u = 0; u < period && !fill.full(); u += 1) {
          if (hold) {
            fill.put_code(hold_code);
            continue;
          }
          double y = ((std::exp(a.damping * u / period) - 1) * amp + off) * a.full_scale / 2;
          SampleCode code = output_code(y, a.full_scale);
          if (fill.put_code(code) && code >= top) hold = true;
        }
      });
      break;
    }
    case SinX: {
      // Angle units: 36,000,000 per 2 pi, so P is pi.
      constexpr double p = 18000000.0;
      const int z = a.zero_crossings;
      const double step = (p - 1) * z * 2 * a.cycles / n;
      auto put_x = [&](double x) { fill.put((std::sin(x) / x * amp + off) * s2); };
      fill_periods(fill, a.cycles, [&] {
        for (int v = z - 1; v >= 0 && !fill.full(); --v) {
          for (double w = 0; w < p && !fill.full(); w += step) {
            put_x(((v + 1) * p - w) * kTwoPi / 36000000.0);
          }
        }
        for (int v = 0; v < z && !fill.full(); ++v) {
          for (double w = v * p + 1; w < (v + 1) * p && !fill.full(); w += step) {
            put_x((w + 1) * kTwoPi / 36000000.0);
          }
        }
      });
      break;
    }
    default: break;
  }
}

}  // namespace

std::string_view shape_display_name(int shape) {
  if (shape < 0 || shape >= kShapeCount) return {};
  return kShapeNames[static_cast<std::size_t>(shape)];
}

int next_noise(std::uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

void generate_shape(int shape, std::span<SampleCode> dest, const GeneratorArgs& args, std::uint32_t& noise_state) {
  if (dest.empty()) return;
  switch (shape) {
    case Sine: generate_sine(dest, args); break;
    case Noise: generate_noise(dest, args, noise_state); break;
    case Dc: generate_dc(dest, args); break;
    case Square:
    case Triangle:
    case Ramp:
    case SinX:
    case ExpRise:
    case ExpFall: generate_periodic(shape, dest, args); break;
    default: break;
  }
}

}  // namespace zrt
