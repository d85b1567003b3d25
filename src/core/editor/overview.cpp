#include "editor/overview.h"

#include <algorithm>
#include <cstdint>

#include "document/document.h"
#include "editor/zoom_scroll.h"

namespace zrt {

namespace {
// Fixed-point products are taken in 64 bits so that tall or wide overviews
// cannot overflow; the results are those of the 16.16 arithmetic.
int fixed_fraction(int size, std::int64_t numerator, std::int64_t denominator) {
  return static_cast<int>((static_cast<std::int64_t>(size) * 65536 * numerator / denominator) >> 16);
}
}  // namespace

Rect overview_marker(const ViewState& view) {
  const int z = horizontal_zoom_factor(view.h_zoom_level);
  const int v = vertical_zoom_factor(view.v_zoom_level);
  const std::int64_t ow = view.overview_width;
  const std::int64_t oh = view.overview_height;
  const std::int64_t voff = static_cast<std::int64_t>(v - 1) * view.overview_half_height * view.v_scroll / 1000 / v;
  const auto left = static_cast<int>(view.h_scroll * ow * (z - 1) / 1000 / z);
  const int width = std::max(1, static_cast<int>((ow * 65536 / z) >> 16));
  const std::int64_t half = oh * 65536 / 2;
  const auto top = static_cast<int>(((half - half / v) >> 16) - voff);
  const auto bottom = static_cast<int>(((half + half / v) >> 16) - voff);
  return {left, top, left + width, bottom};
}

void record_zoom_marker(ViewState& view) { view.zoom_marker = overview_marker(view); }

OverviewGrid overview_grid(int overview_width, int overview_height) {
  OverviewGrid g;
  for (int i = 1; i <= 9; ++i) {
    g.rows[static_cast<std::size_t>(i - 1)] = fixed_fraction(overview_height, i, 10);
    g.columns[static_cast<std::size_t>(i - 1)] = fixed_fraction(overview_width, i, 10);
  }
  g.centre_row = fixed_fraction(overview_height, 1, 2);
  g.centre_column = fixed_fraction(overview_width, 1, 2);
  return g;
}

int overview_row(int code, int overview_half_height) {
  const double oh2 = overview_half_height;
  return static_cast<int>(code / -2047.0 * oh2 + oh2);
}

void overview_trace(const Document& doc, int overview_width, int overview_half_height, OverviewTrace& out,
                    int first_column, int last_column) {
  out.count = 0;
  const int last = std::min(doc.last_index, kMaxIndex);
  if (last <= 0 || overview_width <= 0) return;
  const std::int64_t ow = overview_width;
  // Blocks whose columns can reach the wanted ones, with one block of slack on
  // each side so that the segments entering and leaving them are drawn too.
  const std::int64_t from = std::max<std::int64_t>(first_column, 0) * 131071 / ow / 512 - 1;
  const std::int64_t to = (std::min<std::int64_t>(last_column, overview_width) + 1) * 131071 / ow / 512 + 1;
  const int first_block = static_cast<int>(std::max<std::int64_t>(from, 0));
  const int last_block = static_cast<int>(std::min<std::int64_t>(to, last / 512));
  int n = 0;
  if (first_block == 0) out.points[static_cast<std::size_t>(n++)] = {0, overview_half_height};
  for (int d = first_block * 512; d <= last && d / 512 <= last_block; d += 512) {
    // As the canvas trace's blocks: the direction compares with the next
    // block's first sample (with the last one at the end).
    const int stop = std::min(d + 511, last);
    const auto [min, max] = code_extent(doc, d, stop);
    const int j = last >= d + 512 ? d + 512 : stop;
    const auto x0 = static_cast<int>(d * ow / 131071);
    const auto x1 = static_cast<int>((d + 255) * ow / 131071);
    const bool falling = doc.samples[static_cast<std::size_t>(d)] > doc.samples[static_cast<std::size_t>(j)];
    out.points[static_cast<std::size_t>(n++)] = {x0, overview_row(falling ? max : min, overview_half_height)};
    out.points[static_cast<std::size_t>(n++)] = {x1, overview_row(falling ? min : max, overview_half_height)};
  }
  out.count = n;
}

}  // namespace zrt
