#include "editor/layout.h"

#include <gtest/gtest.h>

namespace zrt {
namespace {

TEST(DocumentLayout, PanesForEveryBarAndViewCombination) {
  struct Case {
    bool view_visible;
    int h_level, v_level;
    int upper;
    Box zoom, view;
  } cases[] = {
      {true, 0, 0, 445, {45, 25, 935, 405}, {0, 450, 1000, 150}},
      {true, 3, 2, 445, {45, 25, 955, 425}, {0, 450, 1000, 150}},
      {true, 1, 0, 445, {45, 25, 935, 425}, {0, 450, 1000, 150}},
      {true, 0, 1, 445, {45, 25, 955, 405}, {0, 450, 1000, 150}},
      {false, 0, 0, 595, {45, 25, 935, 555}, {0, 600, 1000, 0}},
  };
  for (const auto& c : cases) {
    ViewState view;
    view.h_zoom_level = c.h_level;
    view.v_zoom_level = c.v_level;
    const auto l = lay_out_document(1000, 600, c.view_visible, view);
    EXPECT_EQ(l.upper, c.upper);
    EXPECT_EQ(l.zoom, c.zoom) << c.h_level << "/" << c.v_level;
    EXPECT_EQ(l.view, c.view) << c.view_visible;
  }
}

TEST(DocumentLayout, LabelPositions) {
  const auto l = lay_out_document(1000, 600, true, ViewState{});
  EXPECT_FLOAT_EQ(l.column_step, 92.5f);
  const int xs[] = {25, 210, 395, 580, 765, 950};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(horizontal_label_x(l.column_step, i), xs[i]);
  EXPECT_FLOAT_EQ(l.row_step, 41.0f);
  EXPECT_EQ(vertical_label_y(l.row_step, 0), 20);
  EXPECT_EQ(vertical_label_y(l.row_step, 10), 430);
}

TEST(DocumentLayout, TinyClientGivesNoNegativeSizes) {
  const auto l = lay_out_document(30, 20, true, ViewState{});
  EXPECT_EQ(l.zoom.width, 0);
  EXPECT_EQ(l.zoom.height, 0);
  EXPECT_GE(l.view.height, 0);
}

}  // namespace
}  // namespace zrt
