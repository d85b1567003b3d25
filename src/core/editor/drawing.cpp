#include "editor/drawing.h"

#include <algorithm>
#include <cstdio>

#include "document/command_ids.h"
#include "document/document.h"
#include "editor/mapping.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

SampleCode& sample(AppState& state, int index) { return state.doc.samples[static_cast<std::size_t>(index)]; }

// Extends the last index to `highest`; zeroes the gap between the old end and `lowest`.
void extend_to(AppState& state, int lowest, int highest) {
  const int old = state.doc.last_index;
  state.doc.last_index = std::max(old, highest);
  if (state.doc.last_index > old) {
    for (int k = std::max(old + 1, 0); k < lowest; ++k) sample(state, k) = 0;
  }
}

}  // namespace

std::string cursor_readout(const AppState& state, int x, int y) {
  const ViewState& view = state.doc.view;
  const int index = index_at_column(view, x, view_offset(view));
  const auto code = static_cast<std::int16_t>(code_at_row(view, y));
  const float volts = code_to_volts(code, state.doc.amplitude_range);
  const std::string y_text = format_quantity(volts, 3, QuantityStyle::Volt);
  char buffer[96];
  if (state.x_scale == cmd::XScaleLength) {
    std::snprintf(buffer, sizeof buffer, "x = %06d: y = %s", index, y_text.c_str());
  } else {
    const auto seconds = static_cast<float>(index_to_time(index, state.doc.sampling_frequency));
    const std::string x_text = format_quantity(seconds, 6, QuantityStyle::Seconds);
    std::snprintf(buffer, sizeof buffer, "x = %s: y = %s", x_text.c_str(), y_text.c_str());
  }
  return buffer;
}

bool write_line(AppState& state, Point p0, Point p1) {
  take_undo_snapshot(state);
  const ViewState& view = state.doc.view;
  const int offset = view_offset(view);
  const int i_left = index_at_column(view, p0.x, offset);
  const int i_right = index_at_column(view, p1.x, offset);
  const double n_left = level_at_row(view, p0.y);
  const double n_right = level_at_row(view, p1.y);
  extend_to(state, i_left, i_right);
  // Dividing by the count of samples, not the count of steps, leaves the
  // last sample one step short of the second point's level.
  const int count = i_right - i_left + 1;
  for (int k = i_left; k <= i_right; ++k) {
    sample(state, k) = level_to_code(n_left + (n_right - n_left) * (k - i_left) / count);
  }
  return state.doc.last_index == i_right;
}

void write_stroke_segment(AppState& state) {
  const ViewState& view = state.doc.view;
  const EditorState& ed = state.editor;
  const int offset = view_offset(view);
  const int i_a = index_at_column(view, ed.anchor.x, offset);
  const int i_c = index_at_column(view, ed.current.x, offset);
  const double n_a = level_at_row(view, ed.anchor.y);
  const double n_c = level_at_row(view, ed.current.y);
  if (ed.drag_state == DragState::StrokeStarted || i_a == i_c) {
    extend_to(state, i_a, i_a);
    sample(state, i_a) = level_to_code(n_a);
    return;
  }
  const bool anchor_left = i_a < i_c;
  const int i_l = anchor_left ? i_a : i_c;
  const int i_r = anchor_left ? i_c : i_a;
  const double n_l = anchor_left ? n_a : n_c;
  const double n_r = anchor_left ? n_c : n_a;
  extend_to(state, i_l, i_r);
  for (int k = i_l; k <= i_r; ++k) {
    sample(state, k) = level_to_code(n_l + (n_r - n_l) * (k - i_l) / (i_r - i_l));
  }
}

PendingWrite apply_pending_write(AppState& state) {
  PendingWrite result;
  EditorState& ed = state.editor;
  if (ed.drag_state == DragState::LinePending) {
    const bool anchor_first = ed.anchor.x <= ed.current.x;
    const Point p0 = anchor_first ? ed.anchor : ed.current;
    const Point p1 = anchor_first ? ed.current : ed.anchor;
    ed.drag_state = DragState::Idle;
    result.line_written = true;
    result.reached_end = write_line(state, p0, p1);
  } else if (ed.drag_state == DragState::StrokeStarted || ed.drag_state == DragState::Stroking) {
    write_stroke_segment(state);
  }
  return result;
}

void select_between(AppState& state, Point first, Point second) {
  const ViewState& view = state.doc.view;
  const OrderedCorners corners = order_corners(first, second);
  state.selection.downward = corners.downward;
  const int base = selection_offset(view);
  set_selection(state, index_at_column(view, corners.left, base), index_at_column(view, corners.right, base),
                code_at_row(view, corners.top), code_at_row(view, corners.bottom));
}

InvertArea invert_area(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

MouseEffects on_mouse_move(AppState& state, Point p) {
  MouseEffects fx;
  EditorState& ed = state.editor;
  if (ed.drag_state == DragState::LineRubber) {
    ed.current = p;
    fx.erase = {InvertFigure::Kind::Line, ed.anchor, ed.rubber};
    fx.draw = {InvertFigure::Kind::Line, ed.anchor, ed.current};
    ed.rubber = ed.current;
  } else if (ed.drag_state == DragState::SelectRubber) {
    ed.current = p;
    fx.erase = {InvertFigure::Kind::Rect, ed.anchor, ed.rubber};
    fx.draw = {InvertFigure::Kind::Rect, ed.anchor, ed.current};
    ed.rubber = ed.current;
  } else if ((ed.drag_state == DragState::StrokeStarted || ed.drag_state == DragState::Stroking) && !(p == ed.anchor)) {
    ed.drag_state = DragState::Stroking;
    ed.current = ed.anchor;
    ed.anchor = p;
    fx.strip = true;
    fx.strip_a = ed.anchor.x;
    fx.strip_b = ed.current.x;
    fx.check_growth = ed.first_move;
  }
  ed.first_move = false;
  return fx;
}

MouseEffects on_left_press(AppState& state, Point p) {
  MouseEffects fx;
  EditorState& ed = state.editor;
  ed.clip_toggle = !ed.clip_toggle;
  (ed.clip_toggle ? fx.confine : fx.release) = true;
  ed.first_move = false;
  switch (ed.tool) {
    case EditTool::FreeHand:
      ed.clip_toggle = false;
      ed.drag_state = DragState::StrokeStarted;
      ed.first_move = true;
      ed.anchor = p;
      take_undo_snapshot(state);
      break;
    case EditTool::Line:
      if (ed.drag_state == DragState::Idle) {
        ed.anchor = ed.rubber = p;
        ed.drag_state = DragState::LineRubber;
      } else if (ed.drag_state == DragState::LineRubber) {
        ed.current = p;
        ed.drag_state = DragState::LinePending;
        fx.strip = true;
        fx.strip_a = ed.anchor.x;
        fx.strip_b = ed.current.x;
      }
      break;
    case EditTool::Select:
      if (ed.drag_state == DragState::Idle) {
        fx.repaint_all_first = true;
        ed.anchor = ed.rubber = p;
        ed.drag_state = DragState::SelectRubber;
      } else if (ed.drag_state == DragState::SelectRubber) {
        ed.current = ed.rubber = p;
        select_between(state, ed.anchor, ed.current);
        ed.drag_state = DragState::Idle;
        fx.selection_set = true;
        fx.execute_math = true;
      }
      break;
  }
  return fx;
}

MouseEffects on_left_release(AppState& state) {
  MouseEffects fx;
  EditorState& ed = state.editor;
  if (ed.tool == EditTool::FreeHand) {
    ed.clip_toggle = false;
    fx.release = true;
    if (ed.drag_state == DragState::StrokeStarted) ed.current = ed.anchor;
    if (ed.drag_state == DragState::StrokeStarted || ed.drag_state == DragState::Stroking) {
      // The write that the strip repaint would do, done here so that the
      // stroke can end (Idle) before the widget repaints the strip.
      apply_pending_write(state);
      fx.strip = true;
      fx.strip_a = ed.anchor.x;
      fx.strip_b = ed.current.x;
      fx.repaint_all = ed.first_move && state.undo_last_index < state.doc.last_index;
    }
    ed.drag_state = DragState::Idle;
  }
  ed.first_move = false;
  return fx;
}

MouseEffects on_right_press(AppState& state, Point p) {
  MouseEffects fx;
  EditorState& ed = state.editor;
  if (ed.drag_state == DragState::SelectRubber) {
    ed.clip_toggle = false;
    fx.release = true;
    ed.current = ed.rubber = p;
    select_between(state, ed.anchor, ed.current);
    ed.drag_state = DragState::Idle;
    fx.selection_set = true;
  }
  fx.open_menu = true;
  return fx;
}

}  // namespace zrt
