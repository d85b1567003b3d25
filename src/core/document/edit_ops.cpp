#include "document/edit_ops.h"

#include <algorithm>

#include "document/command_ids.h"
#include "document/document.h"
#include "document/math_ops.h"

namespace zrt {

namespace {

SampleCode& at(Document& doc, int index) { return doc.samples[static_cast<std::size_t>(index)]; }

// Selections come ordered from the zoom window or the script; keep every
// index inside the buffer whatever a caller hands in, with start <= end.
struct Range {
  int start;
  int end;
};
Range edit_range(const Selection& sel) {
  const int start = std::clamp(sel.start, 0, kMaxIndex);
  const int end = std::clamp(sel.end, start, kMaxIndex);
  return {start, end};
}

// Copies start <= i < end, only i <= last, into the clipboard; returns the count.
int fill_clipboard(AppState& state, Range r) {
  const int stop = std::min(r.end, state.doc.last_index + 1);
  const int count = std::max(0, stop - r.start);
  std::copy_n(state.doc.samples.begin() + r.start, count, state.clipboard.begin());
  state.clipboard_count = count;
  return count;
}

// Removes `n` samples at `start` from the waveform 0 ... last, writing 0 into
// the vacated slots up to the old last index.
void remove_samples(Document& doc, int start, int n) {
  const int last = doc.last_index;
  for (int b = start; b <= last; ++b) {
    const int t = b + n;
    at(doc, b) = t <= last ? at(doc, t) : SampleCode{0};
  }
  doc.last_index = last - n;
}

void undo(AppState& state) {
  if (state.undo[0] == kUndoEmptyMarker) return;
  Document& doc = state.doc;
  doc.last_index = std::min(state.undo_last_index, kMaxIndex);
  doc.saved = false;
  if (doc.last_index >= 0) std::copy_n(state.undo.begin(), doc.last_index + 1, doc.samples.begin());
  state.undo_last_index = 0;
  state.undo[0] = kUndoEmptyMarker;
}

void copy(AppState& state) {
  const Range r = edit_range(state.selection);
  if (r.start > state.doc.last_index) return;
  fill_clipboard(state, r);
}

void cut(AppState& state) {
  const Range r = edit_range(state.selection);
  if (r.start > state.doc.last_index) return;
  take_undo_snapshot(state);
  // Only the copied samples (those up to the last index) are removed.
  remove_samples(state.doc, r.start, fill_clipboard(state, r));
}

void paste(AppState& state) {
  const Range r = edit_range(state.selection);
  take_undo_snapshot(state);
  replace_samples(state.doc, r.start, r.end, state.clipboard, std::clamp(state.clipboard_count, 0, kBufferSize));
}

void erase(AppState& state) {
  const Range r = edit_range(state.selection);
  Document& doc = state.doc;
  if (r.start > doc.last_index) return;
  take_undo_snapshot(state);
  remove_samples(doc, r.start, std::min(r.end, doc.last_index) - r.start + 1);
}

}  // namespace

bool run_edit_command(AppState& state, int id) {
  if (id != cmd::Undo && id != cmd::Copy && id != cmd::Cut && id != cmd::Paste && id != cmd::Delete) return false;
  if (id != cmd::Undo && !state.selection.fresh) return false;
  state.selection.fresh = false;
  switch (id) {
    case cmd::Undo: undo(state); break;
    case cmd::Copy: copy(state); break;
    case cmd::Cut: cut(state); break;
    case cmd::Paste: paste(state); break;
    case cmd::Delete: erase(state); break;
    default: break;
  }
  state.editor.drag_state = DragState::Idle;
  return true;
}

void select_all(AppState& state, SampleCode top_level, SampleCode bottom_level, MathHost& math_host) {
  set_selection(state, 0, state.doc.last_index, top_level, bottom_level);
  const bool insertion = state.pending_math == cmd::WaveForms;
  const bool ran = execute_pending_math(state, math_host);
  if (ran && insertion) {
    state.selection.start = 0;
    state.selection.end = state.doc.last_index;
  }
  state.editor.tool = EditTool::Select;
  reset_drag_state(state.editor);
}

}  // namespace zrt
