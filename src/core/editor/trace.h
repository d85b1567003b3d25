#pragma once
// The canvas trace as data: the polyline that painting draws for a view.
#include <climits>
#include <vector>

#include "document/app_state.h"

namespace zrt {

struct TracePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TracePoint&, const TracePoint&) = default;
};

/// Samples per block at a horizontal zoom level: 200, 100, 40, 20, 10, 4,
/// 10, 5, 2, 1 for levels 0 ... 9.
int trace_step(int h_zoom_level);

/// One past the last block start of the visible range: trunc(O + S + 1.5)
/// at levels 7 ... 9, trunc(O + S + 0.5) below.
int trace_end(const ViewState& view);

/// The canvas polyline of `doc` (canvas pixels): the start point at column 0
/// and two points per block, each block running from its minimum to its
/// maximum in the direction the waveform runs. Empty when the last index is
/// 0 or less. With a column range, only the blocks whose segments can touch
/// columns x_lo ... x_hi are kept (the polyline inside that range is the
/// same as the full one's); `out` is cleared first.
void build_trace(const Document& doc, std::vector<TracePoint>& out, int x_lo = INT_MIN, int x_hi = INT_MAX);

}  // namespace zrt
