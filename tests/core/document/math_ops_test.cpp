#include "document/math_ops.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/command_ids.h"
#include "document/edit_ops.h"
#include "document_test_support.h"

namespace zrt {
namespace {

using test::codes;
using test::state_with;

// Runs `id` on the selection start ... end with the given levels.
void run_on(AppState& state, int id, int start, int end, int top = 2047, int bottom = -2047, int downward = 0) {
  test::ResizeAnswer host;
  choose_math_command(state, id);
  state.selection.downward = downward;
  set_selection(state, start, end, top, bottom);
  ASSERT_TRUE(execute_pending_math(state, host));
}

TEST(MathOps, EachOperationOnItsExample) {
  struct Case {
    const char* what;
    int id;
    std::vector<int> waveform;
    std::vector<int> source;  // clipboard or standard waveform
    int start, end, top, bottom, downward;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"add buffer, only the clipboard's length",
       cmd::AddWaveBuffer,
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {5, 6, 7},
       0,
       10,
       0,
       0,
       0,
       {6, 7, 8, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"add buffer, end excluded", cmd::AddWaveBuffer, {1, 1, 1}, {5, 5, 5}, 0, 2, 0, 0, 0, {6, 6, 1}},
      {"add form clamps the full sum", cmd::AddWaveForm, {2000, -2000}, {2000, 100}, 0, 2, 0, 0, 0, {2047, -1900}},
      {"sub buffer", cmd::SubWaveBuffer, {0, 10, 20}, {2047, 5}, 0, 3, 0, 0, 0, {-2047, 5, 20}},
      {"sub form", cmd::SubWaveForm, {-2000, 0}, {2000, -3}, 0, 2, 0, 0, 0, {-2047, 3}},
      {"mul buffer",
       cmd::MulWaveBuffer,
       {2047, 1000, -2047, 7},
       {2047, -1000, -2047, 2047},
       0,
       3,
       0,
       0,
       0,
       {2047, -488, 2047, 7}},
      {"mul form", cmd::MulWaveForm, {1000, 1000}, {1000, 1000}, 1, 2, 0, 0, 0, {1000, 488}},
      {"abs about 0", cmd::Abs, {-300, 300, 0}, {}, 0, 3, 0, -100, 0, {300, 300, 0}},
      {"abs about 100, end excluded", cmd::Abs, {-300, 50, -300}, {}, 0, 2, 100, -100, 0, {500, 150, -300}},
      {"abs about the bottom of a downward drag", cmd::Abs, {-2047, 0}, {}, 0, 2, 500, 2000, 1, {2047, 2047}},
      {"clipping, end included", cmd::Clipping, {800, -900, 0, 800, 9}, {}, 0, 3, 500, -200, 0, {500, -200, 0, 500, 9}},
      {"offset 100 to 400", cmd::Offset, {0, 2000, -2047, 5}, {}, 0, 2, 400, 100, 0, {300, 2047, -1747, 5}},
      {"offset of a downward drag", cmd::Offset, {0, 0}, {}, 0, 1, 400, 100, 1, {-300, -300}},
      {"mirror vertical", cmd::MirrorVertical, {0, 300, -2047, 9}, {}, 0, 2, 1000, 0, 0, {2000, 1700, 2047, 9}},
      {"mirror horizontal", cmd::MirrorHorizontal, {1, 2, 3, 4, 5}, {}, 0, 4, 0, 0, 0, {5, 4, 3, 2, 1}},
      {"mirror horizontal, one sample", cmd::MirrorHorizontal, {1, 2, 3}, {}, 1, 1, 0, 0, 0, {1, 2, 3}},
      {"smooth a single sample", cmd::Smooth, {100, -50}, {}, 0, 0, 0, 0, 0, {100, -50}},
      {"smooth a constant", cmd::Smooth, {-7, -7, -7, -7, -7, -7}, {}, 0, 5, 0, 0, 0, {-7, -7, -7, -7, -7, -7}},
      {"smooth two samples, in place, up to the end", cmd::Smooth, {0, 100, 5}, {}, 0, 1, 0, 0, 0, {100, 100, 5}},
      {"smooth reads below the start", cmd::Smooth, {30, 0, 0}, {}, 1, 2, 0, 0, 0, {30, 29, 29}},
      {"smooth truncates toward zero", cmd::Smooth, {-30, 0, 0}, {}, 1, 2, 0, 0, 0, {-30, -29, -29}},
  };
  for (const auto& c : cases) {
    auto state = state_with({});
    for (int v : c.waveform) state->doc.samples[++state->doc.last_index] = static_cast<SampleCode>(v);
    state->clipboard_count = static_cast<int>(c.source.size());
    state->standard_length = static_cast<int>(c.source.size());
    for (std::size_t k = 0; k < c.source.size(); ++k) {
      state->clipboard[k] = static_cast<SampleCode>(c.source[k]);
      state->standard[k] = static_cast<SampleCode>(c.source[k]);
    }
    run_on(*state, c.id, c.start, c.end, c.top, c.bottom, c.downward);
    EXPECT_EQ(codes(*state), c.expected) << c.what;
    EXPECT_FALSE(state->doc.saved) << c.what;
    EXPECT_EQ(state->pending_math, 0) << c.what;
    EXPECT_EQ(state->undo[0], c.waveform[0]) << c.what;
  }
}

// Five passes of the in-place window mean, written out directly.
std::vector<int> smoothed(std::vector<int> s, int start, int end) {
  for (int pass = 0; pass < 5; ++pass) {
    for (int a = start; a <= end; ++a) {
      int n = 0;
      long long sum = 0;
      for (int j = a - 7; j <= a + 7; ++j) {
        if (j < 0 || j > end) continue;
        ++n;
        sum += s[j] - s[a];
      }
      if (n > 1) s[a] = static_cast<int>(s[a] + static_cast<double>(sum) / (n - 1));
    }
  }
  return s;
}

TEST(MathOps, SmoothUsesIndexZeroAndTheSelectionEndAsBounds) {
  struct Case {
    int start, end;
  };
  // Windows cut by index 0, by the end, ones that reach samples before the
  // start, and a selection shorter than a window.
  const Case cases[] = {{0, 39}, {3, 20}, {10, 12}, {20, 39}, {0, 3}, {25, 25}};
  for (const auto& c : cases) {
    std::vector<int> wave(40);
    for (int i = 0; i < 40; ++i) wave[i] = (i * 733) % 4001 - 2000;
    auto state = state_with({});
    for (int v : wave) state->doc.samples[++state->doc.last_index] = static_cast<SampleCode>(v);
    run_on(*state, cmd::Smooth, c.start, c.end);
    EXPECT_EQ(codes(*state), smoothed(wave, c.start, c.end)) << c.start << " ... " << c.end;
  }
}

TEST(MathOps, OperationsOnASelectionNearTheBufferEnd) {
  for (int id : {cmd::AddWaveBuffer, cmd::MulWaveBuffer, cmd::Abs, cmd::Clipping, cmd::Offset, cmd::MirrorVertical,
                 cmd::MirrorHorizontal, cmd::Smooth, cmd::WaveForms}) {
    auto state = state_with({1, 2, 3});
    test::set_clipboard(*state, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    state->standard_length = 40;
    state->standard.fill(9);
    run_on(*state, id, kMaxIndex - 5, kMaxIndex, 50, -50);
    EXPECT_EQ(state->doc.samples[0], 1) << id;
    if (id == cmd::WaveForms) {
      EXPECT_EQ(state->doc.last_index, kMaxIndex);
    } else {
      EXPECT_EQ(state->doc.last_index, 2) << id;
    }
  }
}

TEST(MathOps, InsertionIntoAWaveform) {
  auto state = test::state_of_length(1000, [](int i) { return i; });
  state->standard_length = 100;
  for (int k = 0; k < 100; ++k) state->standard[k] = static_cast<SampleCode>(-1 - k);
  run_on(*state, cmd::WaveForms, 10, 10);
  ASSERT_EQ(state->doc.last_index, 1098);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(state->doc.samples[i], i);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(state->doc.samples[10 + k], -1 - k);
  for (int i = 11; i < 1000; ++i) ASSERT_EQ(state->doc.samples[i + 99], i) << i;
}

TEST(MathOps, InsertionShorterThanTheSelectionPullsTheRestIn) {
  auto state = test::state_of_length(10, [](int i) { return i; });
  state->standard_length = 2;
  state->standard[0] = -1;
  state->standard[1] = -2;
  run_on(*state, cmd::WaveForms, 2, 6);
  EXPECT_EQ(codes(*state), (std::vector<int>{0, 1, -1, -2, 7, 8, 9}));
}

TEST(MathOps, InsertionPastTheEndExposesTheBuffer) {
  auto state = state_with({1, 2});
  state->doc.samples[4] = 44;
  state->standard_length = 2;
  state->standard[0] = 7;
  state->standard[1] = 8;
  run_on(*state, cmd::WaveForms, 6, 6);
  EXPECT_EQ(codes(*state), (std::vector<int>{1, 2, 0, 0, 44, 0, 7, 8}));
}

TEST(MathOps, InsertionAfterSelectAllReplacesTheWaveform) {
  for (int length : {0, 5, 3000}) {
    auto state = test::state_of_length(length, [](int i) { return i % 7; });
    state->standard_length = 1000;
    for (int k = 0; k < 1000; ++k) state->standard[k] = static_cast<SampleCode>(k - 500);
    choose_math_command(*state, cmd::WaveForms);
    test::ResizeAnswer host;
    select_all(*state, 2047, -2047, host);
    ASSERT_EQ(state->doc.last_index, 999) << length;
    EXPECT_EQ(state->doc.samples[0], -500);
    EXPECT_EQ(state->doc.samples[999], 499);
    EXPECT_EQ(state->selection.start, 0);
    EXPECT_EQ(state->selection.end, 999);
    // Nothing of the old waveform is left after the new one: a longer one was
    // pulled in from beyond its end, a shorter one pushed past index 999.
    EXPECT_EQ(state->doc.samples[1000], 0) << length;
  }
}

TEST(MathOps, SelectAllRunsThePendingOperation) {
  auto state = state_with({-300, 300, 50});
  choose_math_command(*state, cmd::MirrorHorizontal);
  test::ResizeAnswer host;
  select_all(*state, 2047, -2047, host);
  EXPECT_EQ(codes(*state), (std::vector<int>{50, 300, -300}));
  EXPECT_EQ(state->pending_math, 0);
  EXPECT_EQ(state->selection.end, 2);
}

TEST(MathOps, ResizeLengthAndHeight) {
  auto state = test::state_of_length(1000, [](int i) { return i * 2 - 999; });
  resize_waveform(*state, 200, 50);
  ASSERT_EQ(state->doc.last_index, 1998);
  for (int c = 0; c <= 1998; ++c) ASSERT_EQ(state->doc.samples[c], ((c / 2) * 2 - 999) / 2) << c;
  EXPECT_EQ(state->standard[5], state->doc.samples[5]);  // the scratch keeps the result
  EXPECT_FALSE(state->doc.saved);
  EXPECT_EQ(state->undo_last_index, 999);

  state = test::state_of_length(1000, [](int i) { return i; });
  resize_waveform(*state, 50, 100);
  ASSERT_EQ(state->doc.last_index, 499);
  for (int c = 0; c <= 499; ++c) ASSERT_EQ(state->doc.samples[c], 2 * c);

  state = test::state_of_length(100, [](int) { return 0; });
  resize_waveform(*state, 50, 100);
  EXPECT_EQ(state->doc.last_index, 49);

  state = state_with({2047, -2047, 3});
  resize_waveform(*state, 100, 999);
  EXPECT_EQ(codes(*state), (std::vector<int>{2047, -2047, 29}));
}

TEST(MathOps, ResizeKeepsAnEmptyWaveformEmptyAndCapsTheLength) {
  auto state = state_with({});
  resize_waveform(*state, 999, 100);
  EXPECT_EQ(state->doc.last_index, -1);
  EXPECT_EQ(state->undo[0], kUndoEmptyWaveMarker);

  state = test::state_of_length(20000, [](int i) { return i % 2000; });
  resize_waveform(*state, 999, 100);
  EXPECT_EQ(state->doc.last_index, kMaxIndex);
  EXPECT_EQ(state->doc.samples[kMaxIndex], (kMaxIndex * 100 / 999) % 2000);
}

TEST(MathOps, ResizeThroughTheExecutor) {
  struct Case {
    std::optional<MathHost::ResizeTexts> answer;
    int last;
    bool snapshot;
  };
  const Case cases[] = {
      {MathHost::ResizeTexts{"200", "100"}, 6, true},  // last 3 x 200 / 100
      {MathHost::ResizeTexts{"abc", "0"}, 0, true},    // both read as 1 %
      {std::nullopt, 3, false},
  };
  for (const auto& c : cases) {
    auto state = state_with({1, 2, 3, 4});
    state->selection.fresh = true;
    test::ResizeAnswer host;
    host.answer = c.answer;
    state->pending_math = cmd::Resize;
    ASSERT_TRUE(execute_pending_math(*state, host));
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(state->doc.last_index, c.last);
    EXPECT_EQ(state->undo[0] != kUndoEmptyMarker, c.snapshot);
    EXPECT_FALSE(state->doc.saved);  // even when cancelled
    EXPECT_EQ(state->pending_math, 0);
  }
}

TEST(MathOps, ResizeFieldRule) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"100", 100}, {"1", 1},      {"0", 1},
      {"", 1},      {"abc", 1},    {"-5", 1},
      {"999", 999}, {"1000", 999}, {"123456789012345678901234567890", 999},
      {" 42 ", 42}, {"12x", 1},    {"0050", 50},
      {"+5", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(read_resize_field(c.text), c.expected) << '"' << c.text << '"';
}

TEST(MathOps, ChoosingAndRunningThePendingOperation) {
  auto state = state_with({1, 2, 3});
  state->editor.tool = EditTool::Line;
  state->editor.drag_state = DragState::LinePending;
  state->editor.clip_toggle = true;
  choose_math_command(*state, cmd::Offset);
  EXPECT_EQ(state->pending_math, cmd::Offset);
  EXPECT_EQ(state->editor.tool, EditTool::Select);
  EXPECT_EQ(state->editor.drag_state, DragState::Idle);
  EXPECT_FALSE(state->editor.clip_toggle);
  EXPECT_TRUE(state->doc.saved);

  // Nothing pending: nothing runs and nothing changes.
  test::ResizeAnswer host;
  state->pending_math = 0;
  EXPECT_FALSE(execute_pending_math(*state, host));
  EXPECT_TRUE(state->doc.saved);
  EXPECT_EQ(state->undo[0], kUndoEmptyMarker);

  for (int id = 30; id <= 55; ++id) {
    const bool deferred = (id >= 33 && id <= 45 && id != 42) || id == 51;
    EXPECT_EQ(is_deferred_math_command(id), deferred) << id;
  }
}

TEST(MathOps, AnOperationBeyondTheLastIndexActsOnTheBufferSlots) {
  auto state = state_with({1, 2});
  state->doc.samples[10] = 5;
  run_on(*state, cmd::Offset, 10, 11, 100, 0);
  EXPECT_EQ(state->doc.last_index, 1);
  EXPECT_EQ(state->doc.samples[10], 105);
  EXPECT_EQ(state->doc.samples[11], 100);
}

}  // namespace
}  // namespace zrt
