#include "measure/window.h"

#include <cmath>
#include <numbers>
#include <span>

namespace zrt {

namespace {

constexpr double kRect[] = {1.0};
constexpr double kHann[] = {0.5, 0.5};
constexpr double kBlackmanHarris[] = {0.35875, 0.48829, 0.14128, 0.01168};
constexpr double kFlattop[] = {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};

std::span<const double> coefficients(Window window) {
  switch (window) {
    case Window::Rect: return kRect;
    case Window::Hann: return kHann;
    case Window::BlackmanHarris: return kBlackmanHarris;
    case Window::Flattop: return kFlattop;
  }
  return kRect;
}

}  // namespace

std::optional<Window> window_from_name(std::string_view name) {
  for (int i = 0; i < 4; ++i) {
    if (kWindowNames[i] == name) return static_cast<Window>(i);
  }
  return std::nullopt;
}

std::string_view window_name(Window window) { return kWindowNames[static_cast<int>(window)]; }

int main_lobe_half_width(Window window) {
  switch (window) {
    case Window::Rect: return 1;
    case Window::Hann: return 2;
    case Window::BlackmanHarris: return 4;
    case Window::Flattop: return 5;
  }
  return 1;
}

namespace {

// cos(2 pi j / n) for j = 0 ... n - 1 by a rotation, started afresh from
// std::cos every 512 steps (the rotation's error grows by about one part in
// 10^16 a step).
std::vector<double> cosine_table(int n) {
  std::vector<double> table(static_cast<std::size_t>(n));
  const double step = 2.0 * std::numbers::pi / n;
  const double cos_step = std::cos(step);
  const double sin_step = std::sin(step);
  double c = 1;
  double s = 0;
  for (int j = 0; j < n; ++j) {
    if (j % 512 == 0) {
      c = std::cos(step * j);
      s = std::sin(step * j);
    }
    table[static_cast<std::size_t>(j)] = c;
    const double next_c = c * cos_step - s * sin_step;
    s = s * cos_step + c * sin_step;
    c = next_c;
  }
  return table;
}

}  // namespace

std::vector<double> window_values(Window window, int n) {
  if (n <= 0) return {};
  const auto a = coefficients(window);
  std::vector<double> w(static_cast<std::size_t>(n), a[0]);
  if (a.size() == 1) return w;
  const auto table = cosine_table(n);
  // turn[m] = (m i) mod n, stepped in integers: w[i] = w[n - i] stays exact for any n.
  std::vector<std::size_t> turn(a.size(), 0);
  const auto size = static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < size; ++i) {
    double value = a[0];
    double sign = -1;
    for (std::size_t m = 1; m < a.size(); ++m) {
      value += sign * a[m] * table[turn[m]];
      sign = -sign;
      turn[m] += m;
      while (turn[m] >= size) turn[m] -= size;
    }
    w[i] = value;
  }
  return w;
}

}  // namespace zrt
