#include "measure/sine_fit.h"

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
// visit(cos, sin, t).
template <typename Visit>
void for_each_basis(std::size_t n, double w, Visit&& visit) {
  const double centre = (static_cast<double>(n) - 1) / 2;
  const double cos_step = std::cos(w);
  const double sin_step = std::sin(w);
  double c = 0;
  double s = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double k = static_cast<double>(i) - centre;
    if (i % 64 == 0) {  // fresh from std::cos now and then: the rotation's error stays tiny
      c = std::cos(w * k);
      s = std::sin(w * k);
    }
    visit(i, c, s, k / static_cast<double>(n));
    const double next_c = c * cos_step - s * sin_step;
    s = s * cos_step + c * sin_step;
    c = next_c;
  }
}

// A, B, C at a fixed frequency (the three-parameter fit): the start of the
// Gauss-Newton iteration.
std::optional<std::array<double, 3>> fit_at(std::span<const double> y, double w) {
  Matrix4 m{};
  for_each_basis(y.size(), w, [&](std::size_t i, double c, double s, double) {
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

std::optional<double> fit_sine_cycles(std::span<const double> y, double cycles_guess, double max_shift) {
  const std::size_t n = y.size();
  if (n < 4) return std::nullopt;
  const double to_w = 2.0 * std::numbers::pi / static_cast<double>(n);
  double w = cycles_guess * to_w;
  auto abc = fit_at(y, w);
  if (!abc) return std::nullopt;
  double a = (*abc)[0], b = (*abc)[1], dc = (*abc)[2];
  constexpr int kMaxIterations = 12;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    Matrix4 m{};
    for_each_basis(n, w, [&](std::size_t i, double c, double s, double t) {
      // d/dw of the model, in the scaled time t (so the unknown is dw x n).
      const double basis[4] = {c, s, 1.0, t * (b * c - a * s)};
      const double residual = y[i] - (a * c + b * s + dc);
      for (int r = 0; r < 4; ++r) {
        for (int col = r; col < 4; ++col) m[r][col] += basis[r] * basis[col];
        m[r][4] += basis[r] * residual;
      }
    });
    for (int r = 0; r < 4; ++r) {
      for (int col = 0; col < r; ++col) m[r][col] = m[col][r];
    }
    const auto step = solve(m);
    if (!step) return std::nullopt;
    a += (*step)[0];
    b += (*step)[1];
    dc += (*step)[2];
    const double dw = (*step)[3] / static_cast<double>(n);
    w += dw;
    if (!std::isfinite(w) || std::abs(w / to_w - cycles_guess) > max_shift) return std::nullopt;
    if (std::abs(dw / to_w) < 1e-9) return w / to_w;
  }
  return w / to_w;
}

}  // namespace zrt
