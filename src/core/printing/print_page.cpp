#include "printing/print_page.h"

#include <algorithm>

#include "document/document.h"

namespace zrt {

int mul_div(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  std::int64_t q = product / c;
  const std::int64_t r = product % c;
  // Round half away from zero: compare twice the remainder with the divisor.
  const std::int64_t abs_r2 = 2 * (r < 0 ? -r : r);
  const std::int64_t abs_c = c < 0 ? -static_cast<std::int64_t>(c) : c;
  if (abs_r2 >= abs_c) q += ((product < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

PageGeometry page_geometry(int physical_width) {
  return {physical_width / 8, physical_width / 8, 2 * physical_width / 3, physical_width / 3};
}

std::vector<PlotLine> page_grid_lines(const PageGeometry& p) {
  std::vector<PlotLine> lines;
  lines.reserve(22);
  for (int i = 0; i <= 10; ++i) {
    const int y = p.top + mul_div(p.height, i, 10);
    lines.push_back({{p.left, y}, {p.left + p.width, y}});
  }
  for (int i = 0; i <= 10; ++i) {
    const int x = p.left + mul_div(p.width, i, 10);
    lines.push_back({{x, p.top}, {x, p.top + p.height}});
  }
  return lines;
}

std::vector<PlotLine> page_waveform_strokes(const PageGeometry& p, const Document& doc) {
  std::vector<PlotLine> strokes;
  const int last = std::min(doc.last_index, kMaxIndex);
  if (p.width <= 0) return strokes;
  strokes.reserve(static_cast<std::size_t>(p.width));
  for (int j = 0; j < p.width; ++j) {
    const int first = mul_div(kBufferSize, j, p.width);
    if (first > last) break;
    const int end = std::min(mul_div(kBufferSize, j + 1, p.width), last);
    const auto [min, max] = code_extent(doc, first, end);
    const int x = p.left + j;
    strokes.push_back(
        {{x, p.top + mul_div(2047 - max, p.height, 4095)}, {x, p.top + mul_div(2047 - min, p.height, 4095)}});
  }
  return strokes;
}

}  // namespace zrt
