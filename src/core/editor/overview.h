#pragma once
// The view window's picture as data: the zoom marker, the grid, the centre
// lines and the min/max trace of the whole 131072-sample plane.
#include <array>
#include <limits>

#include "document/app_state.h"

namespace zrt {

/// Marker rectangle (left, top, right, bottom) of the zoomed view in an
/// overview of ow x oh pixels (half height oh2 = oh / 2). The width is at
/// least one pixel; the height shrinks with V and moves with Q.
Rect overview_marker(const ViewState& view);

/// After the view or the overview's size changed: the zoom marker that the
/// overview now shows (and the strip repaint maps through) := overview_marker.
void record_zoom_marker(ViewState& view);

/// Grid: nine horizontal (y) and nine vertical (x) line positions, 16.16
/// fixed point as the overview uses, and the two centre lines.
struct OverviewGrid {
  std::array<int, 9> rows{};
  std::array<int, 9> columns{};
  int centre_row = 0;
  int centre_column = 0;
};
OverviewGrid overview_grid(int overview_width, int overview_height);

/// The trace as a polyline: the start point (0, oh2) and then two points per
/// 512-sample block (its max and min, in the order the block runs). Empty when
/// the last index is 0 or less (no trace).
struct OverviewTrace {
  std::array<Point, 1 + 2 * (kBufferSize / 512)> points{};
  int count = 0;
};
/// With `first_column` ... `last_column`, only the part of the polyline that
/// can touch those columns (one block of slack on each side): a strip repaint
/// then scans a few blocks instead of the whole buffer.
void overview_trace(const Document& doc, int overview_width, int overview_half_height, OverviewTrace& out,
                    int first_column = 0, int last_column = std::numeric_limits<int>::max());

/// Row of code v: trunc(v / -2047 * oh2 + oh2).
int overview_row(int code, int overview_half_height);

}  // namespace zrt
