#include "editor/overview.h"

#include <gtest/gtest.h>

#include <memory>

namespace zrt {
namespace {

ViewState overview_of(int ow, int oh) {
  ViewState v;
  v.overview_width = ow;
  v.overview_height = oh;
  v.overview_half_height = oh / 2;
  return v;
}

TEST(OverviewMarker, FollowsZoomAndScroll) {
  struct Case {
    int h_level, p, v_level, q;
    Rect expected;
  } cases[] = {
      {0, 0, 0, 0, {0, 0, 1000, 150}},      {9, 0, 0, 0, {0, 0, 1, 150}},      {9, 1000, 0, 0, {999, 0, 1000, 150}},
      {1, 1000, 0, 0, {500, 0, 1000, 150}}, {0, 0, 1, 1000, {0, 0, 1000, 75}},  // upper half
      {0, 0, 1, -1000, {0, 74, 1000, 149}},                                     // lower half (voff truncates to -37)
  };
  for (const auto& c : cases) {
    auto view = overview_of(1000, 150);
    view.h_zoom_level = c.h_level;
    view.h_scroll = c.p;
    view.v_zoom_level = c.v_level;
    view.v_scroll = c.q;
    EXPECT_EQ(overview_marker(view), c.expected) << c.h_level << " " << c.p << " " << c.v_level << " " << c.q;
  }
}

TEST(OverviewGrid, TenthsAndCentre) {
  const auto g = overview_grid(1000, 150);
  EXPECT_EQ(g.rows[0], 15);
  EXPECT_EQ(g.rows[8], 135);
  EXPECT_EQ(g.columns[4], 500);
  EXPECT_EQ(g.centre_row, 75);
  EXPECT_EQ(g.centre_column, 500);
  // Large sizes would overflow 32-bit 16.16 products.
  EXPECT_EQ(overview_grid(5000, 5000).rows[8], 4500);
}

TEST(OverviewTrace, NoTraceForEmptyOrOneSample) {
  auto doc = std::make_unique<Document>();
  OverviewTrace t;
  for (int last : {-1, 0}) {
    doc->last_index = last;
    overview_trace(*doc, 1000, 75, t);
    EXPECT_EQ(t.count, 0) << last;
  }
}

TEST(OverviewTrace, MinMaxPerBlockInBlockOrder) {
  auto doc = std::make_unique<Document>();
  doc->last_index = 1023;
  // Block 0 rises from -2047 to 2047 at the end; block 1 falls from 2047.
  doc->samples[0] = -2047;
  doc->samples[100] = 2047;
  doc->samples[512] = 2047;
  doc->samples[700] = -1000;
  OverviewTrace t;
  overview_trace(*doc, 1000, 75, t);
  ASSERT_EQ(t.count, 5);
  EXPECT_EQ(t.points[0], (Point{0, 75}));
  // Block 0: sample[0] = -2047 is not above sample[512] = 2047, so min first.
  EXPECT_EQ(t.points[1], (Point{0, 150}));
  EXPECT_EQ(t.points[2], (Point{255 * 1000 / 131071, 0}));
  // Block 1 stops at the last index; sample[512] > sample[1023] = 0: max first.
  EXPECT_EQ(t.points[3], (Point{512 * 1000 / 131071, 0}));
  EXPECT_EQ(t.points[4], (Point{767 * 1000 / 131071, overview_row(-1000, 75)}));
}

TEST(OverviewTrace, FullWaveformIs256Blocks) {
  auto doc = std::make_unique<Document>();
  doc->last_index = kMaxIndex;
  OverviewTrace t;
  overview_trace(*doc, 1920, 100, t);
  EXPECT_EQ(t.count, 1 + 512);
  EXPECT_EQ(t.points[512].x, (131072 - 512 + 255) * 1920 / 131071);
}

// A strip's part of the trace is a run of the whole trace that holds every
// point inside the strip and reaches past both of its edges.
TEST(OverviewTrace, StripPartIsARunOfTheWholeTrace) {
  auto doc = std::make_unique<Document>();
  doc->last_index = 100000;
  for (int i = 0; i <= doc->last_index; ++i)
    doc->samples[static_cast<std::size_t>(i)] = clamp_code((i * 7919) % 4095 - 2047);
  OverviewTrace whole;
  overview_trace(*doc, 1000, 75, whole);
  const int whole_right = whole.points[static_cast<std::size_t>(whole.count - 1)].x;
  struct Case {
    int from, to;
  } cases[] = {{0, 0}, {0, 40}, {3, 3}, {400, 450}, {700, 765}, {760, 999}, {990, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    OverviewTrace part;
    overview_trace(*doc, 1000, 75, part, c.from, c.to);
    if (part.count == 0) {  // past the waveform's end: nothing to draw there
      EXPECT_LT(whole_right + 1, c.from);
      continue;
    }
    int start = 0;
    while (start < whole.count && !(whole.points[static_cast<std::size_t>(start)] == part.points[0])) ++start;
    ASSERT_LE(start + part.count, whole.count);
    for (int k = 0; k < part.count; ++k)
      EXPECT_EQ(part.points[static_cast<std::size_t>(k)], whole.points[static_cast<std::size_t>(start + k)]) << k;
    for (int k = 0; k < whole.count; ++k) {
      const int x = whole.points[static_cast<std::size_t>(k)].x;
      if (x >= c.from && x <= c.to) {
        EXPECT_GE(k, start);
        EXPECT_LT(k, start + part.count);
      }
    }
    EXPECT_TRUE(start == 0 || part.points[0].x < c.from);
    const int right = part.points[static_cast<std::size_t>(part.count - 1)].x;
    EXPECT_TRUE(right == whole_right || right > c.to);
  }
}

}  // namespace
}  // namespace zrt
