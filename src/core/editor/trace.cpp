#include "editor/trace.h"

#include <algorithm>

#include "document/document.h"
#include "editor/mapping.h"
#include "editor/zoom_scroll.h"

namespace zrt {
namespace {

constexpr int kSteps[10] = {200, 100, 40, 20, 10, 4, 10, 5, 2, 1};

}  // namespace

int trace_step(int h_zoom_level) { return kSteps[std::clamp(h_zoom_level, 0, 9)]; }

int trace_end(const ViewState& view) {
  const int level = std::clamp(view.h_zoom_level, 0, 9);
  const double span = 131071.0 / horizontal_zoom_factor(level);
  const double extra = level >= 7 ? 1.5 : 0.5;
  return static_cast<int>(view_offset(view) + span + extra);
}

void build_trace(const Document& doc, std::vector<TracePoint>& out, int x_lo, int x_hi) {
  out.clear();
  if (doc.last_index <= 0) return;
  const ViewState& view = doc.view;
  const int step = trace_step(view.h_zoom_level);
  const int half = step / 2;
  const int offset = view_offset(view);
  const int end = trace_end(view);
  const int last = std::min(doc.last_index, kMaxIndex);
  const auto& s = doc.samples;

  // Columns grow along the polyline, so the blocks wholly left of the range
  // (whose following block also starts left of it) and everything after the
  // first point right of it cannot touch the range.
  if (x_lo <= 0) out.push_back({0, row_of_code(view, s[static_cast<std::size_t>(offset)])});
  for (int b = offset; b < end; b += step) {
    const int next_column = column_of_sample(view, b + step, offset);
    const bool before_range = next_column < x_lo;
    const bool final_block = b + step - 1 >= last;
    if (!before_range) {
      // The block's samples up to the last one; its direction compares its
      // first sample with the next block's first (with the last one at the end).
      const int stop = std::max(b, std::min(b + step - 1, last));
      const auto [low, high] = code_extent(doc, b, stop);
      const int j = last >= b + step ? b + step : stop;
      const int x0 = column_of_sample(view, b, offset);
      const int x1 = column_of_sample(view, b + half, offset);
      const bool falling = s[static_cast<std::size_t>(b)] > s[static_cast<std::size_t>(j)];
      out.push_back({x0, row_of_code(view, falling ? high : low)});
      out.push_back({x1, row_of_code(view, falling ? low : high)});
      if (x0 > x_hi) break;
    }
    if (final_block) break;
  }
}

}  // namespace zrt
