#pragma once
// The exact mapping between canvas pixels and samples or codes.
#include <array>

#include "document/app_state.h"

namespace zrt {

/// O: first visible sample, for painting, drawing and the readout.
int view_offset(const ViewState& view);
/// O': the offset used when a selection is completed and by Select All.
int selection_offset(const ViewState& view);

/// index(x) with `base` O or O', at most 131071.
int index_at_column(const ViewState& view, int x, int base);
/// code(y), unclamped (the selection clamps it).
int code_at_row(const ViewState& view, int y);
/// n(y) in single precision, for the drawing tools; code = clamp(trunc(n*1023.5)).
/// The drawing tools interpolate between two levels in double precision and
/// hand the result to level_to_code unrounded.
float level_at_row(const ViewState& view, int y);
SampleCode level_to_code(double level);
/// The horizontal scroll position P (0 ... 1000) that shows sample `index`
/// at canvas column x, or as near to it as a P can; 0 at horizontal level 0.
/// Zooming around the mouse keeps the sample under it with this.
int scroll_keeping_index(const ViewState& view, int index, int x);
/// The vertical scroll position Q (-1000 ... 1000) that shows code `code` at
/// canvas row y, or as near as a Q can; 0 at vertical level 0.
int scroll_keeping_code(const ViewState& view, int code, int y);
/// y(v) of a code, for painting.
int row_of_code(const ViewState& view, int code);
/// x of the sample at `index`, for painting (O the view offset).
int column_of_sample(const ViewState& view, int index, int offset);

/// The canvas grid: rows i x h / 5 and columns i x w / 10 for i = 1 ... 9.
struct CanvasGrid {
  std::array<int, 9> rows{};
  std::array<int, 9> columns{};
};
CanvasGrid canvas_grid(const ViewState& view);

/// The vertical axis (the middle of the 131072-sample plane):
/// x = trunc(w x Z / 2) - Xoff with Xoff = trunc(P x w x (Z - 1) / 1000).
int axis_column(const ViewState& view);

}  // namespace zrt
