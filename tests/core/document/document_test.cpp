#include "document/document.h"

#include <gtest/gtest.h>

#include <memory>

#include "document_test_support.h"

namespace zrt {
namespace {

TEST(SampleModel, ClampActsOnTheWholeValue) {
  struct Case {
    long long value;
    int expected;
  };
  const Case cases[] = {{5000, 2047}, {-70000, -2047}, {2047, 2047},      {-2047, -2047},
                        {2048, 2047}, {-2048, -2047},  {65536 + 5, 2047}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(clamp_code(c.value), c.expected) << c.value;
}

TEST(SampleModel, VoltsAndCodes) {
  EXPECT_FLOAT_EQ(code_to_volts(2047, 15.0f), 15.0f);
  EXPECT_NEAR(code_to_volts(-1024, 15.0f), -7.50, 0.005);
  struct Case {
    double volts, range;
    int code;
  };
  const Case cases[] = {
      {7.5, 15.0, 1023}, {-7.5, 15.0, -1023}, {100.0, 15.0, 2047}, {-1e300, 15.0, -2047}, {1.0, 0.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(volts_to_code(c.volts, c.range), c.code) << c.volts << " / " << c.range;
  EXPECT_DOUBLE_EQ(index_to_time(500, 1000), 0.5);
  EXPECT_EQ(index_to_time(500, 0), 0.0);
}

TEST(SampleModel, ResetGivesAnEmptySavedDocumentFromTheDefaults) {
  auto state = test::state_with({1, 2, 3});
  state->doc.samples[kMaxIndex] = 9;
  state->doc.view.h_zoom_level = 4;
  state->default_sampling_frequency = 100;
  state->default_amplitude_range = 0.15f;
  state->editor.drag_state = DragState::SelectRubber;
  state->undo[0] = 5;
  reset_document(*state);
  EXPECT_EQ(state->doc.last_index, -1);
  EXPECT_TRUE(state->doc.saved);
  EXPECT_EQ(state->doc.sampling_frequency, 100);
  EXPECT_EQ(state->doc.amplitude_range, 0.15f);
  EXPECT_EQ(state->doc.view.h_zoom_level, 0);
  EXPECT_EQ(state->editor.drag_state, DragState::Idle);
  EXPECT_EQ(state->undo[0], 5);  // the buffers outlive the document
  for (SampleCode s : state->doc.samples) ASSERT_EQ(s, 0);
}

TEST(SampleModel, UndoSnapshot) {
  auto state = test::state_with({});
  take_undo_snapshot(*state);
  EXPECT_EQ(state->undo[0], kUndoEmptyWaveMarker);
  EXPECT_EQ(state->undo_last_index, -1);
  EXPECT_FALSE(state->doc.saved);

  state = test::state_with({4, 5});
  state->doc.samples[2] = 6;  // beyond the waveform: not taken
  take_undo_snapshot(*state);
  EXPECT_EQ(state->undo_last_index, 1);
  EXPECT_EQ(state->undo[0], 4);
  EXPECT_EQ(state->undo[1], 5);
  EXPECT_EQ(state->undo[2], 0);
}

TEST(SampleModel, CornersAndLevels) {
  struct Case {
    Point first, second;
    int left, right, top, bottom, downward;
  };
  const Case cases[] = {
      {{10, 5}, {3, 20}, 3, 10, 5, 20, 1},  // first corner above: downward
      {{3, 20}, {10, 5}, 3, 10, 5, 20, 0},
      {{7, 7}, {7, 7}, 7, 7, 7, 7, 0},  // equal rows give 0
  };
  for (const auto& c : cases) {
    const OrderedCorners o = order_corners(c.first, c.second);
    EXPECT_EQ(o.left, c.left);
    EXPECT_EQ(o.right, c.right);
    EXPECT_EQ(o.top, c.top);
    EXPECT_EQ(o.bottom, c.bottom);
    EXPECT_EQ(o.downward, c.downward) << c.first.y << " -> " << c.second.y;
  }

  auto state = test::state_with({});
  state->selection.downward = true;
  set_selection(*state, 5, kMaxIndex, 9000, -300);
  EXPECT_TRUE(state->selection.fresh);
  EXPECT_EQ(state->selection.end, kMaxIndex);
  EXPECT_EQ(state->selection.top, 2047);
  EXPECT_TRUE(state->selection.downward);  // kept
  EXPECT_EQ(second_corner_level(state->selection), -300);
  EXPECT_EQ(first_corner_level(state->selection), 2047);
  state->selection.downward = false;
  EXPECT_EQ(second_corner_level(state->selection), 2047);
  EXPECT_EQ(first_corner_level(state->selection), -300);
}

}  // namespace
}  // namespace zrt
