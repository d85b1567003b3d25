#include "editor/mapping.h"

#include <gtest/gtest.h>

namespace zrt {
namespace {

ViewState canvas(int w, int height, int h_level = 0, int p = 0, int v_level = 0, int q = 0) {
  ViewState view;
  view.canvas_width = w;
  view.canvas_half_height = height / 2;
  view.canvas_even_height = height / 2 * 2;
  view.h_zoom_level = h_level;
  view.h_scroll = p;
  view.v_zoom_level = v_level;
  view.v_scroll = q;
  return view;
}

TEST(Mapping, OffsetsOfViewAndSelection) {
  struct Case {
    int level, p, view, selection;
  } cases[] = {
      {0, 500, 0, 0},           // level 0 never scrolls
      {1, 1000, 65535, 65535},  // right end at level 1
      {5, 238, 30571, 30570},   // single-precision 131.071 falls just below the integer
      {7, 652, 85031, 85030},  {9, 1000, 130939, 130939},
  };
  for (const auto& c : cases) {
    const auto view = canvas(951, 600, c.level, c.p);
    EXPECT_EQ(view_offset(view), c.view) << c.level << " " << c.p;
    EXPECT_EQ(selection_offset(view), c.selection) << c.level << " " << c.p;
  }
}

TEST(Mapping, IndexAtColumn) {
  struct Case {
    int w, level, p, x, index;
  } cases[] = {
      {951, 0, 0, 0, 0},        {951, 0, 0, 475, 65536},
      {951, 0, 0, 950, 131071}, {951, 1, 1000, 950, 131071},  // 65535 + 65535.5 + 0.5 is capped at the last slot
      {951, 9, 0, 950, 131},    {1, 0, 0, 0, 0},              // a one-pixel canvas maps every column to the base
  };
  for (const auto& c : cases) {
    const auto view = canvas(c.w, 600, c.level, c.p);
    EXPECT_EQ(index_at_column(view, c.x, view_offset(view)), c.index) << c.w << " " << c.x;
  }
}

TEST(Mapping, RowsAndCodes) {
  struct Case {
    int v_level, q, y, code;
  } cases[] = {
      {0, 0, 0, 2047},    {0, 0, 300, 0},       {0, 0, 599, -2040},
      {0, 0, 600, -2047}, {0, 0, 700, -2729},  // unclamped below the canvas
      {1, 1000, 0, 2047}, {1, 1000, 300, 1023}, {1, -1000, 600, -2047},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_at_row(canvas(951, 600, 0, 0, c.v_level, c.q), c.y), c.code) << c.y;
  }
  EXPECT_EQ(code_at_row(canvas(951, 0), 5), 0);  // no canvas height: no division by zero
}

TEST(Mapping, DrawingLevels) {
  const auto view = canvas(951, 600);
  EXPECT_FLOAT_EQ(level_at_row(view, 0), 2.0f);
  EXPECT_FLOAT_EQ(level_at_row(view, 150), 1.0f);
  EXPECT_FLOAT_EQ(level_at_row(view, 600), -2.0f);
  struct Case {
    float level;
    int code;
  } cases[] = {{2.0f, 2047}, {1.0f, 1023}, {0.5f, 511}, {-0.5f, -511}, {-2.0f, -2047}, {7.0f, 2047}, {-1e30f, -2047}};
  for (const auto& c : cases) EXPECT_EQ(level_to_code(c.level), c.code) << c.level;
}

TEST(Mapping, PaintingRowsAndColumns) {
  const auto flat = canvas(951, 600);
  EXPECT_EQ(row_of_code(flat, 2047), 0);  // the 0.24999 factor keeps full scale inside
  EXPECT_EQ(row_of_code(flat, -2047), 599);
  EXPECT_EQ(row_of_code(flat, 0), 300);
  const auto high = canvas(951, 600, 0, 0, 1, 1000);
  EXPECT_EQ(row_of_code(high, 2047), 0);
  EXPECT_EQ(row_of_code(high, 0), 600);

  EXPECT_EQ(column_of_sample(flat, 0, 0), 0);
  EXPECT_EQ(column_of_sample(flat, 131071, 0), 949);
  const auto zoomed = canvas(951, 600, 9, 0);
  EXPECT_EQ(column_of_sample(zoomed, 131, 0), 945);
  EXPECT_EQ(column_of_sample(zoomed, 10, 12), -14);  // left of the view
}

TEST(Mapping, CanvasGridAndAxis) {
  const CanvasGrid grid = canvas_grid(canvas(935, 405));
  EXPECT_EQ(grid.rows[0], 40);      // 1 x 202 / 5
  EXPECT_EQ(grid.rows[8], 363);     // 9 x 202 / 5
  EXPECT_EQ(grid.columns[0], 93);   // 1 x 935 / 10
  EXPECT_EQ(grid.columns[4], 467);  // the middle
  EXPECT_EQ(grid.columns[8], 841);

  // The middle of the plane: w x Z / 2 less P x w x (Z - 1) / 1000.
  const struct {
    int level, p, axis;
  } cases[] = {{0, 700, 500}, {1, 0, 1000}, {1, 500, 500}, {1, 1000, 0}, {9, 500, 500}, {9, 0, 500000}};
  for (const auto& c : cases) EXPECT_EQ(axis_column(canvas(1000, 400, c.level, c.p)), c.axis) << c.level << " " << c.p;
  EXPECT_EQ(axis_column(canvas(935, 405, 9, 500)), 468);  // 467500 - trunc(467032.5)
}

}  // namespace
// Zooming around the mouse: the position found shows the sample (or code)
// at the same column (row) again whenever some position can, and the nearest
// end of the range otherwise.
TEST(Mapping, ScrollPositionsKeepASampleOrCodeInPlace) {
  for (int level = 1; level <= 9; ++level)
    for (const int p : {0, 1, 137, 500, 999, 1000})
      for (const int x : {0, 475, 950}) {
        const ViewState seen = canvas(951, 400, level, p);
        const int index = index_at_column(seen, x, view_offset(seen));
        const ViewState found = canvas(951, 400, level, scroll_keeping_index(seen, index, x));
        EXPECT_EQ(index_at_column(found, x, view_offset(found)), index) << level << " " << p << " " << x;
      }
  for (int level = 1; level <= 5; ++level)
    for (const int q : {-1000, -999, -333, 0, 640, 1000})
      for (const int y : {0, 200, 399}) {
        const ViewState seen = canvas(951, 400, 0, 0, level, q);
        const int code = code_at_row(seen, y);
        const ViewState found = canvas(951, 400, 0, 0, level, scroll_keeping_code(seen, code, y));
        EXPECT_EQ(code_at_row(found, y), code) << level << " " << q << " " << y;
      }
  EXPECT_EQ(scroll_keeping_index(canvas(951, 400, 1), 0, 950), 0);        // left of the plane's start
  EXPECT_EQ(scroll_keeping_index(canvas(951, 400, 1), 131071, 0), 1000);  // right of its end
  EXPECT_EQ(scroll_keeping_code(canvas(951, 400, 0, 0, 1), 2047, 399), 1000);
  EXPECT_EQ(scroll_keeping_index(canvas(951, 400, 0, 500), 70000, 100), 0);  // level 0 never scrolls
}

}  // namespace zrt
