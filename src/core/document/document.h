#pragma once
// The small operations over the document record and the selection.
#include "document/app_state.h"

namespace zrt {

/// The zoom window goes idle and frees the mouse: drag state := Idle, clip
/// toggle := false. Anchor, rubber and tool stay.
void reset_drag_state(EditorState& editor);

/// Zeroes the whole document record, then saved := 1, last index := -1 and
/// the defaults' amplitude range and sampling frequency. Also resets the
/// drag state.
void reset_document(AppState& state);

/// Copies the waveform into the undo buffer before a change; saved := 0.
/// An empty waveform stores the marker 2048 in slot 0.
void take_undo_snapshot(AppState& state);

/// The lowest and highest code of samples first ... last (inclusive,
/// first <= last): the extent that every trace draws for one block or column.
struct CodeExtent {
  int low = 0;
  int high = 0;
};
CodeExtent code_extent(const Document& doc, int first, int last);

/// Replaces the samples start <= i < stop by the first `count` samples of
/// `source` (0 <= start <= stop <= 131072, 0 <= count <= 131072). The samples
/// from `stop` on move by the difference: what moves past 131071 is lost, a
/// leftward move fills the top slots with 0. The last index moves by the
/// difference and covers at least the inserted samples, at most 131071.
void replace_samples(Document& doc, int start, int stop, SampleSpan source, int count);

/// Puts each coordinate pair of a rectangle in ascending order; returns the
/// downward-drag flag (true when the first corner's y is smaller).
struct OrderedCorners {
  int left, right, top, bottom;  // pixel coordinates, left <= right, top <= bottom
  bool downward;
};
OrderedCorners order_corners(Point first, Point second);

/// Sets start/end (sample indices), top/bottom (codes, clamped) and the
/// fresh-selection flag. Leaves the downward-drag flag alone.
void set_selection(AppState& state, int start_index, int end_index, long top_code, long bottom_code);

/// Level at the corner set last (bottom when the drag went down, else top).
SampleCode second_corner_level(const Selection& sel);
SampleCode first_corner_level(const Selection& sel);

}  // namespace zrt
