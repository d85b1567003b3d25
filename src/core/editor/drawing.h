#pragma once
// The drawing tools of the editing canvas over the application state: the
// writes of a line and of a stroke segment, the cursor readout, and the
// mouse state machine as pure transitions. The widget carries out the
// effects (repaints, inverting figures, confinement, the context menu).
#include <string>

#include "document/app_state.h"

namespace zrt {

/// Status-bar readout of the canvas position (x, y): "x = %06d: y = %s"
/// with the sample index (X scale Length) or "x = %s: y = %s" with the time
/// (X scale Time); the level is in volts of the amplitude range, 3 digits.
std::string cursor_readout(const AppState& state, int x, int y);

/// Writes the straight line between canvas points p0 and p1 (p0.x <= p1.x)
/// after an undo snapshot: the k-th of the n written samples gets
/// nL + (nR - nL) x k / n. Samples between the old end and the line become 0.
/// Returns true when the line reached or passed the old end (the caller then
/// repaints the whole canvas and overview).
bool write_line(AppState& state, Point p0, Point p1);

/// Writes the stroke segment from editor.current (older position) to
/// editor.anchor (newest): a single sample in StrokeStarted or when both fall
/// on one index, else every sample between them with both ends at their own
/// levels. Samples between the old end and the segment become 0.
void write_stroke_segment(AppState& state);

/// What painting writes before it draws the trace.
struct PendingWrite {
  bool line_written = false;  // the overview is then repainted at once
  bool reached_end = false;   // the line reached the old end: repaint everything
};
/// LinePending: orders the points by x (anchor first on equal x), drag
/// state := Idle and writes the line. StrokeStarted or Stroking: writes the stroke
/// segment. Otherwise nothing.
PendingWrite apply_pending_write(AppState& state);

/// A figure drawn with inverting drawing (drawing it twice restores the canvas).
struct InvertFigure {
  enum class Kind { None, Line, Rect } kind = Kind::None;
  Point a, b;
};

/// The effects of one mouse event, for the widget to carry out in the order
/// of the fields.
struct MouseEffects {
  bool confine = false;            // confine the cursor to the canvas
  bool release = false;            // end the confinement
  bool repaint_all_first = false;  // repaint the whole canvas before anything else
  InvertFigure erase;              // the old rubber band
  InvertFigure draw;               // the new rubber band
  bool strip = false;              // strip repaint of strip_a and strip_b
  int strip_a = 0, strip_b = 0;
  bool check_growth = false;  // after the strip: whole repaint if the stroke lengthened the waveform
  bool repaint_all = false;   // after the strip: repaint the whole canvas and overview
  bool selection_set = false;
  bool execute_math = false;  // run the pending math operation
  bool open_menu = false;     // show the context menu at the point
};

/// A mouse move at canvas point p (the readout is the caller's).
MouseEffects on_mouse_move(AppState& state, Point p);
/// A left button press at p.
MouseEffects on_left_press(AppState& state, Point p);
/// A left button release; ends a stroke (its pending point or segment is
/// written here).
MouseEffects on_left_release(AppState& state);
/// A right button press at p: completes a running selection without running
/// the pending operation, then asks for the context menu.
MouseEffects on_right_press(AppState& state, Point p);

/// Orders the corners anchor/current and sets the selection with the
/// selection offset O' (indices to the nearest, codes clamped).
void select_between(AppState& state, Point first, Point second);

/// Rectangle normalisation of inverting drawing: smaller coordinates first.
/// The area covers columns left ... right-1 and rows top ... bottom-1; equal
/// x gives a vertical line (width 0 for `right - left`).
struct InvertArea {
  int left, top, right, bottom;
};
InvertArea invert_area(Point a, Point b);

}  // namespace zrt
