#include "editor/drawing.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/command_ids.h"
#include "editor/mapping.h"
#include "numtext/number_text.h"

namespace zrt {
namespace {

// A 1311 x 600 canvas: at level 0 column 1 is index 100, at level 9 column
// 10 k is index k; row 150 is level +1.0 (code 1023), row 450 is -1.0.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    state = std::make_unique<AppState>();
    auto& v = state->doc.view;
    v.canvas_width = 1311;
    v.canvas_half_height = 300;
    v.canvas_even_height = 600;
    state->doc.amplitude_range = 15.0f;
    state->doc.sampling_frequency = 1000000;
    state->doc.last_index = -1;
  }
  void fill(int last, SampleCode value) {
    state->doc.last_index = last;
    for (int i = 0; i <= 200; ++i) state->doc.samples[static_cast<std::size_t>(i)] = value;
  }
  SampleCode at(int i) const { return state->doc.samples[static_cast<std::size_t>(i)]; }
  // The widget's share of a move: the strip repaint writes the segment.
  void move(Point p) {
    if (on_mouse_move(*state, p).strip) apply_pending_write(*state);
  }
  std::unique_ptr<AppState> state;
};

TEST_F(Drawing, FreeHandClickInAnEmptyDocument) {
  fill(-1, 7);
  on_left_press(*state, {1, 150});
  EXPECT_EQ(state->editor.drag_state, DragState::StrokeStarted);
  EXPECT_EQ(state->undo_last_index, -1);  // snapshot of the empty waveform
  EXPECT_EQ(state->undo[0], kUndoEmptyWaveMarker);
  const MouseEffects fx = on_left_release(*state);
  EXPECT_TRUE(fx.release);
  EXPECT_TRUE(fx.repaint_all);  // the click lengthened the waveform
  EXPECT_EQ(state->editor.drag_state, DragState::Idle);
  EXPECT_EQ(state->doc.last_index, 100);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(at(i), 0) << i;
  EXPECT_EQ(at(100), 1023);
}

TEST_F(Drawing, StrokeBeyondTheEndZeroesTheGapAndKeepsTheOldEnd) {
  state->doc.view.h_zoom_level = 9;
  fill(5, 9);
  on_left_press(*state, {100, 150});  // index 10
  move({150, 450});                   // index 15
  EXPECT_EQ(state->editor.drag_state, DragState::Stroking);
  EXPECT_EQ(state->doc.last_index, 15);
  EXPECT_EQ(at(5), 9);
  for (int i = 6; i < 10; ++i) EXPECT_EQ(at(i), 0) << i;
  EXPECT_EQ(at(10), 1023);   // the older point's own level
  EXPECT_EQ(at(15), -1023);  // and the newer point's
  EXPECT_EQ(at(12), 204);    // 1 - 2 x 2/5 = 0.2 of full level
  on_left_release(*state);
  EXPECT_EQ(at(15), -1023);
}

TEST_F(Drawing, StrokeUpAndDownInOneColumnKeepsTheLastLevel) {
  state->doc.view.h_zoom_level = 9;
  fill(50, 0);
  on_left_press(*state, {200, 300});
  for (int y : {100, 500, 150, 450}) move({200, y});
  on_left_release(*state);
  EXPECT_EQ(at(20), -1023);
  EXPECT_EQ(at(19), 0);
  EXPECT_EQ(at(21), 0);
  EXPECT_EQ(state->doc.last_index, 50);
}

TEST_F(Drawing, LineWritesOneStepShortOfTheSecondPoint) {
  state->doc.view.h_zoom_level = 9;
  struct Case {
    Point first, second;
    int old_last, new_last;
    bool reached_end;
    int index, code;  // one sample checked
    int untouched;    // a neighbour that keeps its old value 5 (-1: none)
  } cases[] = {
      {{100, 150}, {190, 450}, 30, 30, false, 10, 1023, 9},
      {{100, 150}, {190, 450}, 30, 30, false, 19, -818, 20},  // 1 - 2 x 9/10
      {{100, 150}, {190, 450}, 30, 30, false, 15, 0, -1},
      {{190, 450}, {100, 150}, 30, 30, false, 10, 1023, 9},    // clicked right to left
      {{100, 150}, {190, 450}, 5, 19, true, 7, 0, 5},          // beyond the end: gap zeroed
      {{120, 450}, {120, 150}, 30, 30, false, 12, -1023, 13},  // same x: the first click's level
  };
  for (const auto& c : cases) {
    fill(c.old_last, 5);
    state->editor.tool = EditTool::Line;
    state->editor.drag_state = DragState::Idle;
    state->editor.clip_toggle = false;
    const MouseEffects first = on_left_press(*state, c.first);
    EXPECT_TRUE(first.confine);
    EXPECT_EQ(state->editor.drag_state, DragState::LineRubber);
    const MouseEffects second = on_left_press(*state, c.second);
    EXPECT_TRUE(second.release);
    ASSERT_TRUE(second.strip);
    EXPECT_EQ(state->editor.drag_state, DragState::LinePending);
    const PendingWrite w = apply_pending_write(*state);
    EXPECT_TRUE(w.line_written);
    EXPECT_EQ(w.reached_end, c.reached_end);
    EXPECT_EQ(state->editor.drag_state, DragState::Idle);
    EXPECT_EQ(state->doc.last_index, c.new_last);
    EXPECT_EQ(at(c.index), c.code) << c.index;
    if (c.untouched >= 0) {
      EXPECT_EQ(at(c.untouched), 5) << c.untouched;
    }
    EXPECT_FALSE(state->doc.saved);
    EXPECT_EQ(state->undo_last_index, c.old_last);
  }
}

TEST_F(Drawing, SelectUsesTheSelectionOffsetAndRunsThePendingMathOnTheLeftButtonOnly) {
  auto& v = state->doc.view;
  v.h_zoom_level = 5;
  v.h_scroll = 238;  // O = 30571 but O' = 30570
  state->editor.tool = EditTool::Select;
  for (bool left : {true, false}) {
    state->editor.drag_state = DragState::Idle;
    state->editor.clip_toggle = false;
    const MouseEffects press = on_left_press(*state, {0, 700});
    EXPECT_TRUE(press.repaint_all_first);
    EXPECT_TRUE(press.confine);
    const MouseEffects rubber = on_mouse_move(*state, {400, 100});
    EXPECT_EQ(rubber.erase.kind, InvertFigure::Kind::Rect);
    EXPECT_EQ(rubber.erase.b, (Point{0, 700}));
    EXPECT_EQ(rubber.draw.b, (Point{400, 100}));
    const MouseEffects done = left ? on_left_press(*state, {400, 100}) : on_right_press(*state, {400, 100});
    EXPECT_TRUE(done.selection_set);
    EXPECT_TRUE(done.release);
    EXPECT_EQ(done.execute_math, left);
    EXPECT_EQ(done.open_menu, !left);
    EXPECT_EQ(state->editor.drag_state, DragState::Idle);
    EXPECT_EQ(state->selection.start, 30570);
    EXPECT_EQ(state->selection.end, index_at_column(v, 400, 30570));
    EXPECT_EQ(state->selection.top, 1364);      // trunc(200 x 2047 / 300)
    EXPECT_EQ(state->selection.bottom, -2047);  // below the canvas: clamped
    EXPECT_FALSE(state->selection.downward);    // first corner below the second
    EXPECT_TRUE(state->selection.fresh);
  }
}

TEST_F(Drawing, EditStateTransitions) {
  using enum DragState;
  struct Step {
    enum { Move, Left, Release, Right } event;
    Point p;
    DragState state_after;
  };
  struct Case {
    EditTool tool;
    std::vector<Step> steps;
  } cases[] = {
      {EditTool::FreeHand,
       {{Step::Left, {5, 5}, StrokeStarted},
        {Step::Move, {5, 5}, StrokeStarted},
        {Step::Move, {6, 5}, Stroking},
        {Step::Move, {7, 5}, Stroking},
        {Step::Release, {}, Idle}}},
      {EditTool::Line,
       {{Step::Left, {5, 5}, LineRubber},
        {Step::Move, {9, 9}, LineRubber},
        {Step::Release, {}, LineRubber},
        {Step::Left, {9, 9}, LinePending}}},
      {EditTool::Line,
       {{Step::Right, {5, 5}, Idle}, {Step::Left, {5, 5}, LineRubber}, {Step::Right, {6, 6}, LineRubber}}},
      {EditTool::Select,
       {{Step::Left, {5, 5}, SelectRubber}, {Step::Release, {}, SelectRubber}, {Step::Left, {9, 9}, Idle}}},
      {EditTool::Select,
       {{Step::Left, {5, 5}, SelectRubber}, {Step::Right, {9, 9}, Idle}, {Step::Right, {9, 9}, Idle}}},
  };
  for (const auto& c : cases) {
    state->editor = EditorState{};
    state->editor.tool = c.tool;
    int n = 0;
    for (const auto& s : c.steps) {
      switch (s.event) {
        case Step::Move: on_mouse_move(*state, s.p); break;
        case Step::Left: on_left_press(*state, s.p); break;
        case Step::Release: on_left_release(*state); break;
        case Step::Right: on_right_press(*state, s.p); break;
      }
      EXPECT_EQ(state->editor.drag_state, s.state_after) << static_cast<int>(c.tool) << " step " << n++;
    }
  }
}

TEST_F(Drawing, FirstMoveOfAStrokeAsksForTheGrowthCheckOnce) {
  on_left_press(*state, {1, 150});
  EXPECT_TRUE(state->editor.first_move);
  EXPECT_TRUE(on_mouse_move(*state, {2, 150}).check_growth);
  EXPECT_FALSE(on_mouse_move(*state, {3, 150}).check_growth);
  EXPECT_FALSE(state->editor.first_move);
}

TEST_F(Drawing, Readout) {
  state->doc.view.h_zoom_level = 9;
  state->x_scale = cmd::XScaleLength;
  const std::string volts = format_quantity(0.0f, 3, QuantityStyle::Volt);
  EXPECT_EQ(cursor_readout(*state, 420, 300), "x = 000042: y = " + volts);
  state->doc.view.h_zoom_level = 0;
  EXPECT_EQ(cursor_readout(*state, 1310, 300), "x = 131071: y = " + volts);
  // The level is in volts of the amplitude range, unclamped below the canvas.
  const float low = static_cast<float>(code_at_row(state->doc.view, 900)) * 15.0f / 2047.0f;
  EXPECT_EQ(cursor_readout(*state, 0, 900), "x = 000000: y = " + format_quantity(low, 3, QuantityStyle::Volt));
  state->x_scale = cmd::XScaleTime;
  EXPECT_EQ(cursor_readout(*state, 1, 300),
            "x = " + format_quantity(0.0001f, 6, QuantityStyle::Seconds) + ": y = " + volts);
  state->doc.sampling_frequency = 0;  // no division by zero
  EXPECT_EQ(cursor_readout(*state, 1, 300),
            "x = " + format_quantity(0.0f, 6, QuantityStyle::Seconds) + ": y = " + volts);
}

TEST(InvertArea, SmallerCoordinatesFirst) {
  const InvertArea a = invert_area({30, 5}, {10, 50});
  EXPECT_EQ(a.left, 10);
  EXPECT_EQ(a.top, 5);
  EXPECT_EQ(a.right, 30);
  EXPECT_EQ(a.bottom, 50);
}

}  // namespace
}  // namespace zrt
