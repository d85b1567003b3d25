#include "document/document.h"

#include <algorithm>

namespace zrt {

void reset_drag_state(EditorState& editor) {
  editor.drag_state = DragState::Idle;
  editor.clip_toggle = false;
}

void reset_document(AppState& state) {
  state.doc = Document{};
  state.doc.saved = true;
  state.doc.last_index = -1;
  state.doc.amplitude_range = state.default_amplitude_range;
  state.doc.sampling_frequency = state.default_sampling_frequency;
  reset_drag_state(state.editor);
}

void take_undo_snapshot(AppState& state) {
  Document& doc = state.doc;
  state.undo_last_index = doc.last_index;
  doc.saved = false;
  if (doc.last_index < 0) {
    state.undo[0] = kUndoEmptyWaveMarker;
    return;
  }
  const int count = std::min(doc.last_index, kMaxIndex) + 1;
  std::copy_n(doc.samples.begin(), count, state.undo.begin());
}

void replace_samples(Document& doc, int start, int stop, SampleSpan source, int count) {
  SampleCode* s = doc.samples.data();
  const int growth = count - (stop - start);
  if (growth >= 0) {
    const int moved = kBufferSize - stop - growth;
    if (moved > 0) std::copy_backward(s + stop, s + stop + moved, s + stop + growth + moved);
  } else {
    std::copy(s + stop, s + kBufferSize, s + stop + growth);
    std::fill(s + kBufferSize + growth, s + kBufferSize, SampleCode{0});
  }
  std::copy_n(source.begin(), std::min(count, kBufferSize - start), s + start);
  const int last = std::max(std::min(doc.last_index + growth, kMaxIndex), start + count - 1);
  doc.last_index = std::min(last, kMaxIndex);
}

OrderedCorners order_corners(Point first, Point second) {
  OrderedCorners c{};
  c.left = std::min(first.x, second.x);
  c.right = std::max(first.x, second.x);
  c.top = std::min(first.y, second.y);
  c.bottom = std::max(first.y, second.y);
  // Screen coordinates grow downward: a first corner above the second is a downward drag.
  c.downward = first.y < second.y;
  return c;
}

void set_selection(AppState& state, int start_index, int end_index, long top_code, long bottom_code) {
  Selection& sel = state.selection;
  sel.fresh = true;
  sel.start = start_index;
  sel.end = end_index;
  sel.top = clamp_code(top_code);
  sel.bottom = clamp_code(bottom_code);
}

SampleCode second_corner_level(const Selection& sel) { return sel.downward ? sel.bottom : sel.top; }

SampleCode first_corner_level(const Selection& sel) { return sel.downward ? sel.top : sel.bottom; }

CodeExtent code_extent(const Document& doc, int first, int last) {
  CodeExtent extent{doc.samples[static_cast<std::size_t>(first)], doc.samples[static_cast<std::size_t>(first)]};
  for (int i = first + 1; i <= last; ++i) {
    const int s = doc.samples[static_cast<std::size_t>(i)];
    extent.low = std::min(extent.low, s);
    extent.high = std::max(extent.high, s);
  }
  return extent;
}

}  // namespace zrt
