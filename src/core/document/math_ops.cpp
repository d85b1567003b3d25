#include "document/math_ops.h"

#include <algorithm>
#include <cctype>

#include "document/document.h"

namespace zrt {
namespace {

constexpr int kAddBuffer = 33, kAddForm = 34, kSubBuffer = 35, kSubForm = 36;
constexpr int kMulBuffer = 37, kMulForm = 38, kAbs = 39, kClipping = 40, kOffset = 41;
constexpr int kMirrorVertical = 43, kMirrorHorizontal = 44, kSmooth = 45, kResize = 46;
constexpr int kInsertion = 51;

constexpr int kSmoothPasses = 5;
constexpr int kSmoothReach = 7;

// The selection ends limited to the buffer. The end may stay below the start
// (Select All on an empty waveform gives 0 ... -1): the loops then run zero
// times, as they would on the unlimited values.
struct Range {
  int start;
  int end;
};

Range math_range(const Selection& sel) {
  const int start = std::clamp(sel.start, 0, kMaxIndex);
  const int end = std::clamp(sel.end, start - 1, kMaxIndex);
  return {start, end};
}

struct Source {
  const SampleBuffer& samples;
  int length;
};

Source source_of(const AppState& state, int id) {
  const bool from_form = id == kAddForm || id == kSubForm || id == kMulForm;
  if (from_form) return {state.standard, std::clamp(state.standard_length, 0, kBufferSize)};
  return {state.clipboard, std::clamp(state.clipboard_count, 0, kBufferSize)};
}

// start <= i < end, k = i - start < source length.
template <typename Combine>
void combine_with_source(Document& doc, Range r, Source src, Combine combine) {
  const int stop = std::min(r.end, r.start + src.length);
  for (int i = r.start; i < stop; ++i) {
    doc.samples[static_cast<std::size_t>(i)] =
        combine(doc.samples[static_cast<std::size_t>(i)], src.samples[static_cast<std::size_t>(i - r.start)]);
  }
}

SampleCode multiply_codes(SampleCode a, SampleCode b) {
  double p = static_cast<double>(a) * static_cast<double>(b) / 2047.0;
  p = std::clamp(p, static_cast<double>(kMinCode), static_cast<double>(kMaxCode));
  return static_cast<SampleCode>(p);
}

void rectify(Document& doc, Range r, SampleCode level) {
  for (int i = r.start; i < r.end; ++i) {
    SampleCode& s = doc.samples[static_cast<std::size_t>(i)];
    if (s < level) s = clamp_code(2LL * level - s);
  }
}

template <typename Rule>
void each_inclusive(Document& doc, Range r, Rule rule) {
  for (int i = r.start; i <= r.end; ++i) {
    SampleCode& s = doc.samples[static_cast<std::size_t>(i)];
    s = rule(s);
  }
}

void mirror_horizontal(Document& doc, Range r) {
  if (r.end > r.start) {
    std::reverse(doc.samples.begin() + r.start, doc.samples.begin() + r.end + 1);
  }
}

// One smoothing pass in place: each sample becomes the mean of the other
// samples of its window 0 <= j <= end, |j - a| <= 7, where the samples before
// a already hold this pass's values. The window sum is carried along instead
// of summed anew, which gives the same integer sums.
void smooth_pass(Document& doc, Range r) {
  auto at = [&doc](int j) -> SampleCode& { return doc.samples[static_cast<std::size_t>(j)]; };
  long long window = 0;
  int lo = std::max(0, r.start - kSmoothReach);
  int hi = std::min(r.end, r.start + kSmoothReach);
  for (int j = lo; j <= hi; ++j) window += at(j);
  for (int a = r.start; a <= r.end; ++a) {
    const int n = hi - lo + 1;
    const SampleCode old = at(a);
    if (n > 1) {
      const long long sum = window - static_cast<long long>(n) * old;
      const double value = static_cast<double>(old) + static_cast<double>(sum) / (n - 1);
      at(a) = clamp_code(static_cast<long long>(value));
      window += at(a) - old;
    }
    if (a - kSmoothReach >= 0) {
      window -= at(a - kSmoothReach);
      lo = a - kSmoothReach + 1;
    }
    if (a + kSmoothReach + 1 <= r.end) {
      hi = a + kSmoothReach + 1;
      window += at(hi);
    }
  }
}

void smooth(Document& doc, Range r) {
  for (int pass = 0; pass < kSmoothPasses; ++pass) smooth_pass(doc, r);
}

void insert_standard(AppState& state, Range r) {
  Document& doc = state.doc;
  const int n = std::clamp(state.standard_length, 0, kBufferSize);
  const int g = n - (r.end - r.start + 1);
  auto s = doc.samples.begin();
  const int tail = r.end + 1;  // first sample after the replaced range
  if (g >= 0) {
    // s[i + g] := s[i] for i from 131071 down to end + 1, where i + g fits.
    const int moved = kBufferSize - g - tail;
    if (moved > 0) std::copy_backward(s + tail, s + tail + moved, s + tail + moved + g);
  } else {
    // s[t] := s[t - g] from t = end + 1 + g up, 0 where t - g lies beyond the buffer.
    const int from = tail + g;
    const int moved = kBufferSize - tail;
    std::copy(s + tail, s + tail + moved, s + from);
    std::fill(s + from + moved, doc.samples.end(), SampleCode{0});
  }
  const int fit = std::min(n, kBufferSize - r.start);
  std::copy_n(state.standard.begin(), fit, s + r.start);
  int last = std::min(doc.last_index + g, kMaxIndex);
  last = std::max(last, r.start + n - 1);
  doc.last_index = std::min(last, kMaxIndex);
}

void run_operation(AppState& state, int id, MathHost& host) {
  Document& doc = state.doc;
  const Selection& sel = state.selection;
  const Range r = math_range(sel);
  switch (id) {
    case kAddBuffer:
    case kAddForm:
      combine_with_source(doc, r, source_of(state, id),
                          [](SampleCode a, SampleCode b) { return clamp_code(static_cast<long long>(a) + b); });
      break;
    case kSubBuffer:
    case kSubForm:
      combine_with_source(doc, r, source_of(state, id),
                          [](SampleCode a, SampleCode b) { return clamp_code(static_cast<long long>(a) - b); });
      break;
    case kMulBuffer:
    case kMulForm:
      combine_with_source(doc, r, source_of(state, id), multiply_codes);
      break;
    case kAbs:
      rectify(doc, r, second_corner_level(sel));
      break;
    case kClipping: {
      const SampleCode bottom = sel.bottom;
      const SampleCode top = sel.top;
      // max then min, in this order, so that a band with bottom above top gives top.
      each_inclusive(doc, r, [bottom, top](SampleCode s) { return std::min(std::max(s, bottom), top); });
      break;
    }
    case kOffset: {
      const long long d = static_cast<long long>(second_corner_level(sel)) - first_corner_level(sel);
      each_inclusive(doc, r, [d](SampleCode s) { return clamp_code(s + d); });
      break;
    }
    case kMirrorVertical: {
      const long long level = second_corner_level(sel);
      each_inclusive(doc, r, [level](SampleCode s) { return clamp_code(level - (s - level)); });
      break;
    }
    case kMirrorHorizontal:
      mirror_horizontal(doc, r);
      break;
    case kSmooth:
      smooth(doc, r);
      break;
    case kResize:
      if (auto texts = host.ask_resize()) {
        resize_waveform(state, read_resize_field(texts->x), read_resize_field(texts->y));
      }
      break;
    case kInsertion:
      insert_standard(state, r);
      break;
    default:
      break;
  }
}

}  // namespace

int read_resize_field(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  long long value = 0;
  for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) {
    // Anything past 999 is limited to 999, so stop growing early (no overflow).
    value = std::min(value * 10 + (text[pos] - '0'), 1000LL);
  }
  if (value >= 1000) return 999;
  if (value == 0) return 1;
  return static_cast<int>(value);
}

bool is_deferred_math_command(int id) {
  return (id >= kAddBuffer && id <= kSmooth && id != 42) || id == kInsertion;
}

void choose_math_command(AppState& state, int id) {
  state.pending_math = id;
  state.editor.tool = EditTool::Select;
  state.editor.edit_state = 0;
  state.editor.clip_toggle = 0;
}

void run_resize_command(AppState& state, MathHost& host) {
  state.pending_math = kResize;
  execute_pending_math(state, host);
}

bool execute_pending_math(AppState& state, MathHost& host) {
  const int id = state.pending_math;
  if (id == 0) return false;
  if (id != kResize) take_undo_snapshot(state);
  state.doc.saved = 0;
  run_operation(state, id, host);
  state.pending_math = 0;
  return true;
}

void resize_waveform(AppState& state, int x_percent, int y_percent) {
  const int x = std::clamp(x_percent, 1, 999);
  const int y = std::clamp(y_percent, 1, 999);
  Document& doc = state.doc;
  for (int c = 0; c < kBufferSize; ++c) {
    const int i = c * 100 / x;
    if (i >= kBufferSize) break;  // i only grows with c
    const int scaled = doc.samples[static_cast<std::size_t>(i)] * y / 100;
    state.standard[static_cast<std::size_t>(c)] = clamp_code(scaled);
  }
  take_undo_snapshot(state);
  if (doc.last_index < 0) return;
  doc.last_index = std::min(static_cast<int>(static_cast<long long>(doc.last_index) * x / 100), kMaxIndex);
  std::copy_n(state.standard.begin(), doc.last_index + 1, doc.samples.begin());
}

}  // namespace zrt
