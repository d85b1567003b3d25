#include "editor/zoom_scroll.h"

#include <gtest/gtest.h>

#include "document/command_ids.h"

namespace zrt {
namespace {

TEST(ZoomCommands, LevelsAreBoundedAndLevelZeroResetsPosition) {
  struct Case {
    int start_level, start_scroll, id, level, scroll;
    bool horizontal;
  } cases[] = {
      {9, 300, cmd::HZoomIn, 9, 300, true},  {0, 0, cmd::HZoomOut, 0, 0, true},
      {1, 700, cmd::HZoomOut, 0, 0, true},   {4, 700, cmd::HZoomMin, 0, 0, true},
      {2, 700, cmd::HZoomMax, 9, 700, true}, {2, 700, cmd::HZoomIn, 3, 700, true},
      {5, 600, cmd::VZoomIn, 5, 600, false}, {1, -400, cmd::VZoomOut, 0, 0, false},
      {0, 0, cmd::VZoomOut, 0, 0, false},    {2, -400, cmd::VZoomMax, 5, -400, false},
      {3, 900, cmd::VZoomMin, 0, 0, false},
  };
  for (const auto& c : cases) {
    ViewState view;
    if (c.horizontal) {
      view.h_zoom_level = c.start_level;
      view.h_scroll = c.start_scroll;
    } else {
      view.v_zoom_level = c.start_level;
      view.v_scroll = c.start_scroll;
    }
    apply_zoom_command(view, c.id);
    const int level = c.horizontal ? view.h_zoom_level : view.v_zoom_level;
    const int scroll = c.horizontal ? view.h_scroll : view.v_scroll;
    EXPECT_EQ(level, c.level) << "id " << c.id << " from " << c.start_level;
    EXPECT_EQ(scroll, c.scroll) << "id " << c.id << " from " << c.start_level;
  }
}

TEST(ZoomCommands, OtherIdsLeaveTheView) {
  ViewState view;
  view.h_zoom_level = 3;
  view.v_zoom_level = 2;
  apply_zoom_command(view, cmd::Abs);
  apply_zoom_command(view, 22);
  EXPECT_EQ(view.h_zoom_level, 3);
  EXPECT_EQ(view.v_zoom_level, 2);
}

TEST(HorizontalScroll, LineAndPageStepsPerLevel) {
  const int line[] = {500, 200, 100, 50, 20, 10, 5, 2, 1};
  const int page[] = {1000, 250, 111, 52, 20, 10, 5, 2, 1};
  for (int level = 1; level <= 9; ++level) {
    ViewState view;
    view.h_zoom_level = level;
    view.h_scroll = 0;
    ASSERT_TRUE(horizontal_scroll(view, ScrollAction::LineForward));
    EXPECT_EQ(view.h_scroll, line[level - 1]) << level;
    view.h_scroll = 0;
    ASSERT_TRUE(horizontal_scroll(view, ScrollAction::PageForward));
    EXPECT_EQ(view.h_scroll, page[level - 1]) << level;
  }
}

TEST(VerticalScroll, LineAndPageStepsPerLevel) {
  const int line[] = {25, 10, 5, 2, 1};
  const int page[] = {2000, 500, 222, 105, 40};
  for (int level = 1; level <= 5; ++level) {
    ViewState view;
    view.v_zoom_level = level;
    view.v_scroll = -1000;
    ASSERT_TRUE(vertical_scroll(view, ScrollAction::LineBack));  // line up
    EXPECT_EQ(view.v_scroll, -1000 + line[level - 1]) << level;
    view.v_scroll = -1000;
    ASSERT_TRUE(vertical_scroll(view, ScrollAction::PageBack));
    EXPECT_EQ(view.v_scroll, std::min(1000, -1000 + page[level - 1])) << level;
  }
}

TEST(HorizontalScroll, EndFlagBlocksFurtherStepsUntilCleared) {
  ViewState view;
  view.h_zoom_level = 1;
  view.h_scroll = 500;
  EXPECT_TRUE(horizontal_scroll(view, ScrollAction::LineForward));
  EXPECT_EQ(view.h_scroll, 1000);
  EXPECT_EQ(view.h_end_flag, 0);  // exactly 1000 sets no flag
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::LineForward));
  EXPECT_EQ(view.h_scroll, 1000);
  EXPECT_EQ(view.h_end_flag, 2);
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::LineForward));
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::PageForward));
  EXPECT_EQ(view.h_end_flag, 2);
  // Win32-style end-of-scroll notifications must not clear the flag.
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::Other));
  EXPECT_EQ(view.h_end_flag, 2);
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::ThumbReleased));
  EXPECT_EQ(view.h_end_flag, 0);
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::LineForward));
  EXPECT_EQ(view.h_end_flag, 2);
  EXPECT_TRUE(horizontal_scroll(view, ScrollAction::LineBack));
  EXPECT_EQ(view.h_scroll, 500);
  EXPECT_EQ(view.h_end_flag, 0);
}

TEST(HorizontalScroll, LeftEndClampsWithFlagOne) {
  ViewState view;
  view.h_zoom_level = 3;  // line step 100
  view.h_scroll = 50;
  EXPECT_TRUE(horizontal_scroll(view, ScrollAction::LineBack));
  EXPECT_EQ(view.h_scroll, 0);
  EXPECT_EQ(view.h_end_flag, 1);
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::PageBack));
  EXPECT_TRUE(horizontal_scroll(view, ScrollAction::LineForward));
  EXPECT_EQ(view.h_end_flag, 0);
}

TEST(VerticalScroll, EndFlagsAtTopAndBottom) {
  ViewState view;
  view.v_zoom_level = 1;  // line 25, page 2000
  view.v_scroll = 990;
  EXPECT_TRUE(vertical_scroll(view, ScrollAction::LineBack));
  EXPECT_EQ(view.v_scroll, 1000);
  EXPECT_EQ(view.v_end_flag, 2);
  EXPECT_FALSE(vertical_scroll(view, ScrollAction::PageBack));
  EXPECT_TRUE(vertical_scroll(view, ScrollAction::PageForward));
  EXPECT_EQ(view.v_scroll, -1000);
  EXPECT_EQ(view.v_end_flag, 0);  // exactly -1000 sets no flag
  EXPECT_FALSE(vertical_scroll(view, ScrollAction::LineForward));
  EXPECT_EQ(view.v_end_flag, 1);
  EXPECT_FALSE(vertical_scroll(view, ScrollAction::PageForward));
  EXPECT_EQ(view.v_scroll, -1000);
}

TEST(Scroll, IgnoredAtLevelZero) {
  ViewState view;
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::LineForward));
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::ThumbTrack, 300));
  EXPECT_FALSE(vertical_scroll(view, ScrollAction::LineBack));
  EXPECT_EQ(view.h_scroll, 0);
  EXPECT_EQ(view.v_scroll, 0);
}

TEST(Scroll, ThumbTrackReadsSigned16Bits) {
  struct Case {
    int level, thumb, expected;
    bool horizontal;
  } cases[] = {
      {1, 250, 500, true},          {1, 0, 0, true},         {3, 900, 1000, true},
      {1, 0xFFFF, 0, true},                                                        // -1 * 2 / 1 = -2, clamped to 0
      {1, 0, 1000, false},          {1, 1000, -1000, false}, {2, 750, 63, false},  // 1000 - 750*5/4 (937 in integers)
      {1, 0x10000 + 500, 0, false},                                                // only the low 16 bits count
  };
  for (const auto& c : cases) {
    ViewState view;
    view.h_zoom_level = c.horizontal ? c.level : 0;
    view.v_zoom_level = c.horizontal ? 0 : c.level;
    view.h_scroll = 123;
    view.v_scroll = 123;
    if (c.horizontal) {
      horizontal_scroll(view, ScrollAction::ThumbTrack, c.thumb);
      EXPECT_EQ(view.h_scroll, c.expected) << c.thumb;
    } else {
      vertical_scroll(view, ScrollAction::ThumbTrack, c.thumb);
      EXPECT_EQ(view.v_scroll, c.expected) << c.thumb;
    }
  }
}

TEST(Scroll, ThumbTrackToSamePositionReportsNoChange) {
  ViewState view;
  view.h_zoom_level = 1;
  view.h_scroll = 500;
  EXPECT_FALSE(horizontal_scroll(view, ScrollAction::ThumbTrack, 250));
}

TEST(ScrollBars, PageAndPositionFollowTheView) {
  ViewState view;
  EXPECT_FALSE(horizontal_bar(view).visible);
  EXPECT_FALSE(vertical_bar(view).visible);
  EXPECT_EQ(vertical_bar(view).page, 2000);
  view.h_zoom_level = 2;  // Z = 5
  view.h_scroll = 1000;
  view.v_zoom_level = 1;  // V = 2
  view.v_scroll = -1000;
  const auto h = horizontal_bar(view);
  EXPECT_TRUE(h.visible);
  EXPECT_EQ(h.page, 200);
  EXPECT_EQ(h.position, 800);
  const auto v = vertical_bar(view);
  EXPECT_TRUE(v.visible);
  EXPECT_EQ(v.page, 1000);
  EXPECT_EQ(v.position, 1000);
  view.v_scroll = 1000;
  EXPECT_EQ(vertical_bar(view).position, 0);
}

TEST(ZoomFactors, Tables) {
  const int h[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(horizontal_zoom_factor(i), h[i]);
  const int v[] = {1, 2, 5, 10, 20, 50};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(vertical_zoom_factor(i), v[i]);
}

}  // namespace
}  // namespace zrt
