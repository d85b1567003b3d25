#include "document/edit_ops.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/command_ids.h"
#include "document_test_support.h"

namespace zrt {
namespace {

using test::codes;
using test::state_with;

void select(AppState& state, int start, int end) { set_selection(state, start, end, 2047, -2047); }

TEST(EditOps, CopyCutDeleteOnTheFiveSampleFixture) {
  struct Case {
    int id;
    std::vector<int> waveform;
    std::vector<int> clipboard;
    int saved;
    bool snapshot;
  };
  const Case cases[] = {
      {cmd::Copy, {10, 20, 30, 40, 50}, {20, 30}, 1, false},
      {cmd::Cut, {10, 40, 50}, {20, 30}, 0, true},
      {cmd::Delete, {10, 50}, {}, 0, true},
  };
  for (const auto& c : cases) {
    auto state = state_with({10, 20, 30, 40, 50});
    select(*state, 1, 3);
    ASSERT_TRUE(run_edit_command(*state, c.id)) << c.id;
    EXPECT_EQ(codes(*state), c.waveform) << c.id;
    std::vector<int> clip(state->clipboard.begin(), state->clipboard.begin() + state->clipboard_count);
    EXPECT_EQ(clip, c.clipboard) << c.id;
    EXPECT_EQ(state->doc.saved, c.saved) << c.id;
    EXPECT_EQ(state->undo[0] != kUndoEmptyMarker, c.snapshot) << c.id;
    EXPECT_FALSE(state->selection.fresh) << c.id;
    // Cut and Delete zero the slots they vacate.
    for (int i = state->doc.last_index + 1; i <= 4; ++i) EXPECT_EQ(state->doc.samples[i], 0) << c.id << " slot " << i;
  }
}

TEST(EditOps, CutThenPasteRestoresTheWaveformAndUndoRestoresOnce) {
  auto state = state_with({10, 20, 30, 40, 50});
  select(*state, 1, 3);
  ASSERT_TRUE(run_edit_command(*state, cmd::Cut));
  select(*state, 1, 1);
  ASSERT_TRUE(run_edit_command(*state, cmd::Paste));
  EXPECT_EQ(codes(*state), (std::vector<int>{10, 20, 30, 40, 50}));

  ASSERT_TRUE(run_edit_command(*state, cmd::Undo));  // back before the Paste
  EXPECT_EQ(codes(*state), (std::vector<int>{10, 40, 50}));
  EXPECT_EQ(state->undo[0], kUndoEmptyMarker);
  state->doc.saved = true;
  ASSERT_TRUE(run_edit_command(*state, cmd::Undo));  // runs, changes nothing
  EXPECT_EQ(codes(*state), (std::vector<int>{10, 40, 50}));
  EXPECT_TRUE(state->doc.saved);
}

TEST(EditOps, UndoOfAnEmptyWaveformSnapshotEmptiesAgain) {
  auto state = state_with({});
  test::set_clipboard(*state, {1, 2, 3});
  select(*state, 0, 0);
  ASSERT_TRUE(run_edit_command(*state, cmd::Paste));
  EXPECT_EQ(state->undo[0], kUndoEmptyWaveMarker);
  EXPECT_EQ(state->undo_last_index, -1);
  ASSERT_TRUE(run_edit_command(*state, cmd::Undo));
  EXPECT_EQ(state->doc.last_index, -1);
  EXPECT_FALSE(state->doc.saved);
}

TEST(EditOps, EditCommandsNeedAFreshSelection) {
  auto state = state_with({10, 20, 30, 40, 50});
  state->editor.drag_state = DragState::SelectRubber;
  select(*state, 1, 3);
  ASSERT_TRUE(run_edit_command(*state, cmd::Copy));
  EXPECT_EQ(state->editor.drag_state, DragState::Idle);
  for (int id : {cmd::Copy, cmd::Cut, cmd::Paste, cmd::Delete}) {
    EXPECT_FALSE(run_edit_command(*state, id)) << id;
  }
  EXPECT_EQ(codes(*state), (std::vector<int>{10, 20, 30, 40, 50}));
  EXPECT_EQ(state->undo[0], kUndoEmptyMarker);
  // Undo runs without a selection and also uses up a fresh one.
  select(*state, 1, 3);
  EXPECT_TRUE(run_edit_command(*state, cmd::Undo));
  EXPECT_FALSE(state->selection.fresh);
  EXPECT_FALSE(run_edit_command(*state, 17));
}

TEST(EditOps, SelectionPastTheEndMakesCopyCutDeleteDoNothing) {
  for (int id : {cmd::Copy, cmd::Cut, cmd::Delete}) {
    auto state = state_with({10, 20, 30});
    test::set_clipboard(*state, {7});
    select(*state, 5, 9);
    EXPECT_TRUE(run_edit_command(*state, id)) << id;
    EXPECT_EQ(codes(*state), (std::vector<int>{10, 20, 30})) << id;
    EXPECT_EQ(state->clipboard_count, 1) << id;
    EXPECT_TRUE(state->doc.saved) << id;
    EXPECT_FALSE(state->selection.fresh) << id;
  }
}

TEST(EditOps, CutAndDeleteOfASelectionReachingPastTheEnd) {
  struct Case {
    int id;
    std::vector<int> waveform;
    int clipboard_count;
  };
  // Copy/Cut take start <= i < end; Delete takes start <= i <= end, both only up to last.
  const Case cases[] = {{cmd::Cut, {10}, 2}, {cmd::Delete, {10}, 0}};
  for (const auto& c : cases) {
    auto state = state_with({10, 20, 30});
    select(*state, 1, kMaxIndex);
    ASSERT_TRUE(run_edit_command(*state, c.id));
    EXPECT_EQ(codes(*state), c.waveform) << c.id;
    EXPECT_EQ(state->clipboard_count, c.clipboard_count) << c.id;
    EXPECT_EQ(state->doc.samples[1], 0);
    EXPECT_EQ(state->doc.samples[2], 0);
  }
}

TEST(EditOps, PastePastTheEndExposesTheBuffer) {
  auto state = test::state_of_length(10, [](int i) { return i + 1; });
  state->doc.samples[50] = 555;  // left over beyond the last index
  test::set_clipboard(*state, {7, 8, 9});
  select(*state, 100, 100);
  ASSERT_TRUE(run_edit_command(*state, cmd::Paste));
  EXPECT_EQ(state->doc.last_index, 102);
  EXPECT_EQ(state->doc.samples[9], 10);
  EXPECT_EQ(state->doc.samples[10], 0);
  EXPECT_EQ(state->doc.samples[50], 555);
  EXPECT_EQ(state->doc.samples[100], 7);
  EXPECT_EQ(state->doc.samples[102], 9);
}

TEST(EditOps, PasteShiftsAndTrimsAtTheBufferEnds) {
  struct Case {
    int start, end;
    int clipboard;
    int last;  // of a full 131072-sample waveform, sample i = i % 1000
  };
  const Case cases[] = {
      {0, 0, 3, kMaxIndex},        // growth: the top samples fall off
      {0, 10, 0, kMaxIndex - 10},  // empty clipboard removes 0 ... 9
      {kMaxIndex, kMaxIndex, 4, kMaxIndex},
      {kMaxIndex - 1, kMaxIndex, 1, kMaxIndex},
  };
  for (const auto& c : cases) {
    auto state = test::state_of_length(kBufferSize, [](int i) { return i % 1000; });
    state->clipboard_count = c.clipboard;
    for (int k = 0; k < c.clipboard; ++k) state->clipboard[k] = static_cast<SampleCode>(-1 - k);
    select(*state, c.start, c.end);
    ASSERT_TRUE(run_edit_command(*state, cmd::Paste));
    EXPECT_EQ(state->doc.last_index, c.last) << c.start;
    const int growth = c.clipboard - (c.end - c.start);
    for (int k = 0; k < c.clipboard && c.start + k <= kMaxIndex; ++k)
      EXPECT_EQ(state->doc.samples[c.start + k], -1 - k);
    // The sample after the block is the one that stood at the selection end.
    const int after = c.end + growth;
    if (after <= kMaxIndex) {
      EXPECT_EQ(state->doc.samples[after], c.end % 1000) << c.start;
    }
    if (growth < 0) {
      EXPECT_EQ(state->doc.samples[kMaxIndex], 0) << c.start;
    }
  }
}

TEST(EditOps, SelectAllThenDeleteCutOrPaste) {
  struct Case {
    int id;
    std::vector<int> waveform;
  };
  const Case cases[] = {
      {cmd::Delete, {}},
      {cmd::Cut, {5}},  // the end last is not taken by Cut
      {cmd::Paste, {7, 8, 9, 5}},
  };
  for (const auto& c : cases) {
    auto state = state_with({1, 2, 3, 4, 5});
    test::set_clipboard(*state, {7, 8, 9});
    test::ResizeAnswer host;
    select_all(*state, 2047, -2047, host);
    ASSERT_TRUE(run_edit_command(*state, c.id)) << c.id;
    EXPECT_EQ(codes(*state), c.waveform) << c.id;
  }
}

TEST(EditOps, SelectAllAndPasteOnAnEmptyWaveform) {
  auto state = state_with({});
  test::set_clipboard(*state, {7, 8, 9});
  test::ResizeAnswer host;
  select_all(*state, 2047, -2047, host);
  EXPECT_EQ(state->selection.end, -1);
  ASSERT_TRUE(run_edit_command(*state, cmd::Paste));
  EXPECT_EQ(codes(*state), (std::vector<int>{7, 8, 9}));
}

TEST(EditOps, SelectAllSetsTheSelectionAndTheSelectTool) {
  auto state = state_with({1, 2, 3, 4, 5});
  state->selection.downward = true;
  state->editor = {EditTool::Line, DragState::LinePending, {1, 1}, {2, 2}, {3, 3}, true, true};
  test::ResizeAnswer host;
  select_all(*state, 900, -700, host);
  EXPECT_EQ(state->selection.start, 0);
  EXPECT_EQ(state->selection.end, 4);
  EXPECT_EQ(state->selection.top, 900);
  EXPECT_EQ(state->selection.bottom, -700);
  EXPECT_TRUE(state->selection.downward);
  EXPECT_TRUE(state->selection.fresh);
  EXPECT_EQ(state->editor.tool, EditTool::Select);
  EXPECT_EQ(state->editor.drag_state, DragState::Idle);
  EXPECT_FALSE(state->editor.clip_toggle);
  EXPECT_TRUE(state->doc.saved);
  EXPECT_EQ(host.asked, 0);
}

}  // namespace
}  // namespace zrt
