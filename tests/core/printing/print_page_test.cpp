#include "printing/print_page.h"

#include <gtest/gtest.h>

#include <memory>

namespace zrt {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {2047, 1600, 4095, 800},
      {7, 1, 2, 4},
      {-7, 1, 2, -4},
      {5, 1, 2, 3},
      {7, -1, 2, -4},
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {131072, 3199, 3200, 131031},
      {2000000000, 3, 3, 2000000000},
      {1, 1, 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(mul_div(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(PrintPage, GeometryAndGridForPageWidth4800) {
  const auto p = page_geometry(4800);
  EXPECT_EQ(p.width, 3200);
  EXPECT_EQ(p.height, 1600);
  EXPECT_EQ(p.left, 600);
  EXPECT_EQ(p.top, 600);
  const auto grid = page_grid_lines(p);
  ASSERT_EQ(grid.size(), 22u);
  for (int i = 0; i <= 10; ++i) {
    const auto& h = grid[static_cast<std::size_t>(i)];
    EXPECT_EQ(h.from, (Point{600, 600 + 160 * i}));
    EXPECT_EQ(h.to, (Point{3800, 600 + 160 * i}));
    const auto& v = grid[static_cast<std::size_t>(11 + i)];
    EXPECT_EQ(v.from, (Point{600 + 320 * i, 600}));
    EXPECT_EQ(v.to, (Point{600 + 320 * i, 2200}));
  }
}

TEST(PrintPage, ConstantZeroDrawsAtRow1400) {
  auto doc = std::make_unique<Document>();
  doc->last_index = kMaxIndex;
  const auto strokes = page_waveform_strokes(page_geometry(4800), *doc);
  ASSERT_EQ(strokes.size(), 3200u);
  for (const auto& s : strokes) {
    ASSERT_EQ(s.from.y, 1400);
    ASSERT_EQ(s.to.y, 1400);
    ASSERT_EQ(s.from.x, s.to.x);
  }
  EXPECT_EQ(strokes.front().from.x, 600);
  EXPECT_EQ(strokes.back().from.x, 3799);
}

TEST(PrintPage, ColumnsCoverTheLengthOnly) {
  struct Case {
    int last_index;
    std::size_t columns;
  } cases[] = {{-1, 0}, {0, 1}, {65535, 1600}, {kMaxIndex, 3200}};
  auto doc = std::make_unique<Document>();
  for (const auto& c : cases) {
    doc->last_index = c.last_index;
    EXPECT_EQ(page_waveform_strokes(page_geometry(4800), *doc).size(), c.columns) << c.last_index;
  }
}

TEST(PrintPage, StrokeSpansColumnMinAndMaxIncludingSharedBoundary) {
  auto doc = std::make_unique<Document>();
  doc->last_index = kMaxIndex;
  // Column 0 covers indices 0 ... 41 (MulDiv(131072, 1, 3200) = 41); column 1 starts at 41.
  doc->samples[41] = 2047;
  doc->samples[10] = -2047;
  const auto strokes = page_waveform_strokes(page_geometry(4800), *doc);
  EXPECT_EQ(strokes[0].from.y, 600);
  EXPECT_EQ(strokes[0].to.y, 600 + mul_div(4094, 1600, 4095));
  EXPECT_EQ(strokes[1].from.y, 600);
  EXPECT_EQ(strokes[1].to.y, 1400);
  EXPECT_EQ(strokes[2].from.y, 1400);
}

}  // namespace
}  // namespace zrt
