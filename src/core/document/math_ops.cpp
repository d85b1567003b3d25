#include "document/math_ops.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "document/command_ids.h"
#include "document/document.h"

namespace zrt {

namespace {

// The selection as the math operations walk it, kept inside the buffer:
// 0 <= start, end <= 131071; end may be start - 1 (Select All on an empty
// waveform), which leaves every inclusive walk empty.
struct Range {
  int start;
  int end;
};
Range math_range(const Selection& sel) {
  const int start = std::clamp(sel.start, 0, kMaxIndex);
  const int end = std::clamp(sel.end, start - 1, kMaxIndex);
  return {start, end};
}

SampleCode* samples(AppState& state) { return state.doc.samples.data(); }

// Adds or subtracts the source sample by sample over start <= i < end.
void add_source(AppState& state, SampleSpan source, int source_length, int sign) {
  const Range r = math_range(state.selection);
  SampleCode* s = samples(state);
  const int length = std::clamp(source_length, 0, kBufferSize);
  for (int i = r.start; i < r.end && i - r.start < length; ++i) {
    const long long v =
        static_cast<long long>(s[i]) + sign * static_cast<long long>(source[static_cast<std::size_t>(i - r.start)]);
    s[i] = clamp_code(v);
  }
}

void multiply_source(AppState& state, SampleSpan source, int source_length) {
  const Range r = math_range(state.selection);
  SampleCode* s = samples(state);
  const int length = std::clamp(source_length, 0, kBufferSize);
  for (int i = r.start; i < r.end && i - r.start < length; ++i) {
    double p = static_cast<double>(s[i]) * source[static_cast<std::size_t>(i - r.start)] / 2047.0;
    p = std::clamp(p, static_cast<double>(kMinCode), static_cast<double>(kMaxCode));
    s[i] = static_cast<SampleCode>(p);
  }
}

void rectify(AppState& state) {
  const Range r = math_range(state.selection);
  const int level = second_corner_level(state.selection);
  SampleCode* s = samples(state);
  for (int i = r.start; i < r.end; ++i) {
    if (s[i] < level) s[i] = clamp_code(2LL * level - s[i]);
  }
}

void clip_to_band(AppState& state) {
  const Range r = math_range(state.selection);
  const SampleCode top = state.selection.top;
  const SampleCode bottom = state.selection.bottom;
  SampleCode* s = samples(state);
  for (int i = r.start; i <= r.end; ++i) s[i] = std::min(std::max(s[i], bottom), top);
}

void offset(AppState& state) {
  const Range r = math_range(state.selection);
  const long long d =
      static_cast<long long>(second_corner_level(state.selection)) - first_corner_level(state.selection);
  SampleCode* s = samples(state);
  for (int i = r.start; i <= r.end; ++i) s[i] = clamp_code(s[i] + d);
}

void mirror_vertical(AppState& state) {
  const Range r = math_range(state.selection);
  const long long level = second_corner_level(state.selection);
  SampleCode* s = samples(state);
  for (int i = r.start; i <= r.end; ++i) s[i] = clamp_code(level - (s[i] - level));
}

void mirror_horizontal(AppState& state) {
  const Range r = math_range(state.selection);
  SampleCode* s = samples(state);
  for (int i = r.start, j = r.end; i < j; ++i, --j) std::swap(s[i], s[j]);
}

// One in-place pass: each sample of start ... end becomes the mean of the
// other samples of its window a - 7 ... a + 7, bounded by index 0 and the
// selection end. A running window sum keeps the pass linear; it is updated
// with every smoothed sample, so later samples see the new values exactly as
// a fresh sum over the window would.
void smooth_pass(SampleCode* s, Range r) {
  constexpr int kReach = 7;
  long long window = 0;
  int low = std::max(0, r.start - kReach);
  int high = std::min(r.end, r.start + kReach);
  for (int j = low; j <= high; ++j) window += s[j];
  for (int a = r.start; a <= r.end; ++a) {
    const int n = high - low + 1;
    const SampleCode old = s[a];
    if (n > 1) {
      const long long sum = window - static_cast<long long>(n) * old;
      const double value = static_cast<double>(old) + static_cast<double>(sum) / static_cast<double>(n - 1);
      s[a] = clamp_code(static_cast<long long>(value));
      window += s[a] - old;
    }
    // Slide the window to a + 1.
    if (a - kReach >= 0) {
      window -= s[a - kReach];
      low = a - kReach + 1;
    }
    if (a + 1 + kReach <= r.end) {
      high = a + 1 + kReach;
      window += s[high];
    }
  }
}

void smooth(AppState& state) {
  const Range r = math_range(state.selection);
  for (int pass = 0; pass < 5; ++pass) smooth_pass(samples(state), r);
}

// Replaces start ... end by the standard waveform, moving the samples after
// the selection by the growth.
void insert_standard(AppState& state) {
  const Range r = math_range(state.selection);
  replace_samples(state.doc, r.start, r.end + 1, state.standard, std::clamp(state.standard_length, 0, kBufferSize));
}

void run_resize(AppState& state, MathHost& host) {
  const auto texts = host.ask_resize();
  if (!texts) return;
  resize_waveform(state, read_resize_field(texts->x), read_resize_field(texts->y));
}

void run_operation(AppState& state, MathHost& host, int id) {
  switch (id) {
    case cmd::AddWaveBuffer: add_source(state, state.clipboard, state.clipboard_count, 1); break;
    case cmd::AddWaveForm: add_source(state, state.standard, state.standard_length, 1); break;
    case cmd::SubWaveBuffer: add_source(state, state.clipboard, state.clipboard_count, -1); break;
    case cmd::SubWaveForm: add_source(state, state.standard, state.standard_length, -1); break;
    case cmd::MulWaveBuffer: multiply_source(state, state.clipboard, state.clipboard_count); break;
    case cmd::MulWaveForm: multiply_source(state, state.standard, state.standard_length); break;
    case cmd::Abs: rectify(state); break;
    case cmd::Clipping: clip_to_band(state); break;
    case cmd::Offset: offset(state); break;
    case cmd::MirrorVertical: mirror_vertical(state); break;
    case cmd::MirrorHorizontal: mirror_horizontal(state); break;
    case cmd::Smooth: smooth(state); break;
    case cmd::Resize: run_resize(state, host); break;
    case cmd::WaveForms: insert_standard(state); break;
    default: break;
  }
}

}  // namespace

int read_resize_field(const std::string& text) {
  std::size_t pos = 0;
  const auto blank = [&](std::size_t p) { return p < text.size() && (text[p] == ' ' || text[p] == '\t'); };
  while (blank(pos)) ++pos;
  const std::size_t first_digit = pos;
  long long value = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    // Saturate: any number of 1000 or more gives the same result.
    value = std::min(value * 10 + (text[pos] - '0'), 1000LL);
    ++pos;
  }
  const bool digits = pos > first_digit;
  while (blank(pos)) ++pos;
  if (!digits || pos != text.size()) value = 0;
  if (value >= 1000) return 999;
  if (value == 0) return 1;
  return static_cast<int>(value);
}

bool is_deferred_math_command(int id) {
  switch (id) {
    case cmd::AddWaveBuffer:
    case cmd::AddWaveForm:
    case cmd::SubWaveBuffer:
    case cmd::SubWaveForm:
    case cmd::MulWaveBuffer:
    case cmd::MulWaveForm:
    case cmd::Abs:
    case cmd::Clipping:
    case cmd::Offset:
    case cmd::MirrorVertical:
    case cmd::MirrorHorizontal:
    case cmd::Smooth:
    case cmd::WaveForms: return true;
    default: return false;
  }
}

void choose_math_command(AppState& state, int id) {
  state.pending_math = id;
  if (!is_deferred_math_command(id)) return;
  state.editor.tool = EditTool::Select;
  reset_drag_state(state.editor);
}

void run_resize_command(AppState& state, MathHost& host) {
  state.pending_math = cmd::Resize;
  execute_pending_math(state, host);
}

bool execute_pending_math(AppState& state, MathHost& host) {
  const int id = state.pending_math;
  if (id == 0) return false;
  if (id != cmd::Resize) take_undo_snapshot(state);
  // Every run leaves the document modified, Resize even when cancelled.
  state.doc.saved = false;
  run_operation(state, host, id);
  state.pending_math = 0;
  return true;
}

void resize_waveform(AppState& state, int x_percent, int y_percent) {
  const long long x = std::clamp(x_percent, 1, 999);
  const long long y = std::clamp(y_percent, 1, 999);
  const SampleCode* s = state.doc.samples.data();
  // The standard waveform buffer is the scratch space; it keeps the result.
  for (long long c = 0; c < kBufferSize; ++c) {
    const long long i = c * 100 / x;
    if (i < kBufferSize) state.standard[static_cast<std::size_t>(c)] = clamp_code(s[i] * y / 100);
  }
  take_undo_snapshot(state);
  Document& doc = state.doc;
  if (doc.last_index < 0) return;
  doc.last_index = static_cast<int>(std::min<long long>(doc.last_index * x / 100, kMaxIndex));
  std::copy_n(state.standard.begin(), doc.last_index + 1, doc.samples.begin());
}

}  // namespace zrt
