#include "editor/mapping.h"

#include <algorithm>
#include <cstdlib>

#include "editor/zoom_scroll.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

int h_factor(const ViewState& view) { return horizontal_zoom_factor(view.h_zoom_level); }
int v_factor(const ViewState& view) { return vertical_zoom_factor(view.v_zoom_level); }

}  // namespace

int view_offset(const ViewState& view) {
  const int z = h_factor(view);
  return saturate_to_int(static_cast<double>(view.h_scroll) * 131071.0 * (z - 1) / z / 1000.0);
}

int selection_offset(const ViewState& view) {
  // The single-precision constant makes O' one less than O where the exact
  // value lies just above an integer; selections rely on exactly this value.
  constexpr float kStep = 131.071f;
  const int z = h_factor(view);
  return saturate_to_int(static_cast<double>(view.h_scroll) * static_cast<double>(kStep) * (z - 1) / z);
}

int index_at_column(const ViewState& view, int x, int base) {
  const int z = h_factor(view);
  const double span = 131071.0 / z;
  const int last_column = view.canvas_width - 1;
  // A canvas one pixel wide (or none) has no span to spread: every column is the base.
  const double step = last_column > 0 ? span * x / last_column : 0.0;
  const int index = saturate_to_int(base + step + 0.5);
  return std::clamp(index, 0, kMaxIndex);
}

int code_at_row(const ViewState& view, int y) {
  const int v = v_factor(view);
  const int h = view.canvas_half_height;
  const double scroll = static_cast<double>(view.v_scroll) * 2047.0 * (v - 1) / 1000.0 / v;
  if (h <= 0) return saturate_to_int(scroll);
  return saturate_to_int(static_cast<double>(h - y) * 2047.0 / v / h + scroll);
}

namespace {

// The position among `estimate` - 2 ... `estimate` + 2 (within lo ... hi)
// whose view puts `wanted` nearest to what `shown` reads from it.
template <typename Shown>
int nearest_position(double estimate, int lo, int hi, int wanted, Shown shown) {
  const int centre = std::clamp(saturate_to_int(estimate), lo, hi);
  int best = centre;
  long long best_miss = -1;
  for (int p = std::max(lo, centre - 2); p <= std::min(hi, centre + 2); ++p) {
    const long long miss = std::llabs(static_cast<long long>(shown(p)) - wanted);
    if (best_miss < 0 || miss < best_miss) {
      best = p;
      best_miss = miss;
    }
  }
  return best;
}

}  // namespace

int scroll_keeping_index(const ViewState& view, int index, int x) {
  const int z = h_factor(view);
  if (z <= 1) return 0;
  const int last_column = std::max(view.canvas_width - 1, 1);
  const double offset = index - 131071.0 / z * x / last_column;
  const double estimate = offset * z * 1000.0 / (131071.0 * (z - 1));
  ViewState probe = view;
  return nearest_position(estimate, 0, 1000, index, [&](int p) {
    probe.h_scroll = p;
    return index_at_column(probe, x, view_offset(probe));
  });
}

int scroll_keeping_code(const ViewState& view, int code, int y) {
  const int v = v_factor(view);
  if (v <= 1) return 0;
  const int h = std::max(view.canvas_half_height, 1);
  const double rest = code - static_cast<double>(h - y) * 2047.0 / v / h;
  const double estimate = rest * 1000.0 * v / (2047.0 * (v - 1));
  ViewState probe = view;
  return nearest_position(estimate, -1000, 1000, code, [&](int q) {
    probe.v_scroll = q;
    return code_at_row(probe, y);
  });
}

float level_at_row(const ViewState& view, int y) {
  const int v = v_factor(view);
  const int h = view.canvas_half_height;
  const double scroll = static_cast<double>(view.v_scroll) * 2.0 * (v - 1) / 1000.0 / v;
  if (h <= 0) return static_cast<float>(scroll);
  return static_cast<float>(static_cast<double>(h - y) * 2.0 / v / h + scroll);
}

SampleCode level_to_code(double level) {
  const double scaled = level * 1023.5;
  if (scaled >= kMaxCode) return kMaxCode;
  if (scaled <= kMinCode) return kMinCode;
  return clamp_code(static_cast<long long>(scaled));
}

int row_of_code(const ViewState& view, int code) {
  const int v = v_factor(view);
  const int h = view.canvas_half_height;
  const int e = view.canvas_even_height;
  const int y_off = (v - 1) * h * view.v_scroll / 1000;
  return saturate_to_int(h + y_off - code / 1023.5 * e * v * 0.24999);
}

int column_of_sample(const ViewState& view, int index, int offset) {
  const int z = h_factor(view);
  const double span = 131071.0 / z;
  return saturate_to_int(static_cast<double>(view.canvas_width - 1) * (index - offset) / (span + 0.5));
}

CanvasGrid canvas_grid(const ViewState& view) {
  CanvasGrid grid;
  for (int i = 1; i <= 9; ++i) {
    grid.rows[static_cast<std::size_t>(i - 1)] = i * view.canvas_half_height / 5;
    grid.columns[static_cast<std::size_t>(i - 1)] = i * view.canvas_width / 10;
  }
  return grid;
}

int axis_column(const ViewState& view) {
  const long long w = view.canvas_width;
  const long long z = h_factor(view);
  const long long x_off = view.h_scroll * w * (z - 1) / 1000;
  return static_cast<int>(w * z / 2 - x_off);
}

}  // namespace zrt
