#include "measure/sine_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace zrt {

namespace {

using Matrix4 = std::array<std::array<double, 5>, 4>;  // normal equations with the right side

// Gaussian elimination with partial pivoting; nullopt when singular.
std::optional<std::array<double, 4>> solve(Matrix4 m) {
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r) {
      if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
    }
    if (!(std::abs(m[pivot][col]) > 0)) return std::nullopt;
    std::swap(m[col], m[pivot]);
    for (int r = col + 1; r < 4; ++r) {
      const double f = m[r][col] / m[col][col];
      for (int c = col; c < 5; ++c) m[r][c] -= f * m[col][c];
    }
  }
  std::array<double, 4> x{};
  for (int r = 3; r >= 0; --r) {
    double sum = m[r][4];
    for (int c = r + 1; c < 4; ++c) sum -= m[r][c] * x[c];
    x[r] = sum / m[r][r];
  }
  return x;
}

// The model's basis at frequency w (radians per sample) with the time axis
// centred on the middle sample, scaled to -1/2 ... 1/2 (this keeps the
// normal equations well conditioned). For every sample it calls
// visit(index, cos, sin, t). The cosine and sine come from a rotation,
// started afresh from std::cos and std::sin every 512 samples (its error
// grows by about one part in 10^16 a step).
template <typename Visit>
void for_each_basis(std::size_t n, double w, Visit&& visit) {
  constexpr std::size_t kBlock = 512;
  const double centre = (static_cast<double>(n) - 1) / 2;
  const double scale = 1.0 / static_cast<double>(n);
  const double cos_step = std::cos(w);
  const double sin_step = std::sin(w);
  for (std::size_t first = 0; first < n; first += kBlock) {
    const double k0 = static_cast<double>(first) - centre;
    double c = std::cos(w * k0);
    double s = std::sin(w * k0);
    const std::size_t stop = std::min(n, first + kBlock);
    for (std::size_t i = first; i < stop; ++i) {
      visit(i, c, s, (static_cast<double>(i) - centre) * scale);
      const double next_c = c * cos_step - s * sin_step;
      s = s * cos_step + c * sin_step;
      c = next_c;
    }
  }
}

// A, B, C at a fixed frequency (the three-parameter fit): the start of the
// Gauss-Newton iteration, which needs them only roughly, so long ranges are
// fitted on every stride-th sample.
std::optional<std::array<double, 3>> fit_at(std::span<const SampleCode> y, double w) {
  Matrix4 m{};
  const std::size_t stride = std::max<std::size_t>(1, y.size() / 8192);
  for_each_basis(y.size(), w, [&](std::size_t i, double c, double s, double) {
    if (i % stride != 0) return;
    const double basis[3] = {c, s, 1.0};
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) m[r][col] += basis[r] * basis[col];
      m[r][4] += basis[r] * y[i];
    }
  });
  m[3][3] = 1;  // the fourth unknown is not used here: it solves to 0
  const auto x = solve(m);
  if (!x) return std::nullopt;
  return std::array<double, 3>{(*x)[0], (*x)[1], (*x)[2]};
}

}  // namespace

std::optional<double> fit_sine_cycles(std::span<const SampleCode> y, double cycles_guess, double max_shift) {
  const std::size_t n = y.size();
  if (n < 4) return std::nullopt;
  const double to_w = 2.0 * std::numbers::pi / static_cast<double>(n);
  double w = cycles_guess * to_w;
  auto abc = fit_at(y, w);
  if (!abc) return std::nullopt;
  double a = (*abc)[0], b = (*abc)[1], dc = (*abc)[2];
  // A sine settles in two to four steps; more mean the signal is no single sine.
  constexpr int kMaxIterations = 6;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    // The sums of the normal equations, one accumulator each (the matrix is symmetric).
    double cc = 0, cs = 0, c1 = 0, cd = 0, ss = 0, s1 = 0, sd = 0, d1 = 0, dd = 0;
    double cr = 0, sr = 0, r1 = 0, dr = 0;
    for_each_basis(n, w, [&](std::size_t i, double c, double s, double t) {
      const double d = t * (b * c - a * s);  // d/dw of the model, in the scaled time (so the unknown is dw x n)
      const double r = y[i] - (a * c + b * s + dc);
      cc += c * c, cs += c * s, c1 += c, cd += c * d;
      ss += s * s, s1 += s, sd += s * d;
      d1 += d, dd += d * d;
      cr += c * r, sr += s * r, r1 += r, dr += d * r;
    });
    const Matrix4 m = {
        {{cc, cs, c1, cd, cr}, {cs, ss, s1, sd, sr}, {c1, s1, static_cast<double>(n), d1, r1}, {cd, sd, d1, dd, dr}}};
    const auto step = solve(m);
    if (!step) return std::nullopt;
    a += (*step)[0];
    b += (*step)[1];
    dc += (*step)[2];
    const double dw = (*step)[3] / static_cast<double>(n);
    w += dw;
    if (!std::isfinite(w) || std::abs(w / to_w - cycles_guess) > max_shift) return std::nullopt;
    // Gauss-Newton's steps shrink about quadratically here: after a step
    // below 1e-4 bin the error left is of the order of 1e-8 bin.
    if (std::abs(dw / to_w) < 1e-4) return w / to_w;
  }
  return std::nullopt;
}

}  // namespace zrt
