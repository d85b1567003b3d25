#include "editor/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "editor/mapping.h"

namespace zrt {
namespace {

std::unique_ptr<Document> make_doc(int h_level, int p = 0) {
  auto doc = std::make_unique<Document>();
  doc->view.canvas_width = 1311;
  doc->view.canvas_half_height = 300;
  doc->view.canvas_even_height = 600;
  doc->view.h_zoom_level = h_level;
  doc->view.h_scroll = p;
  return doc;
}

TEST(Trace, StepsAndEnds) {
  const int steps[] = {200, 100, 40, 20, 10, 4, 10, 5, 2, 1};
  for (int level = 0; level < 10; ++level) EXPECT_EQ(trace_step(level), steps[level]);
  struct Case {
    int level, p, end;
  } cases[] = {{0, 0, 131071}, {6, 0, 1311}, {7, 0, 656}, {9, 0, 132}, {9, 1000, 131071}};
  for (const auto& c : cases) EXPECT_EQ(trace_end(make_doc(c.level, c.p)->view), c.end) << c.level;
}

TEST(Trace, BlocksRunFromMinimumToMaximumInTheWaveformsDirection) {
  auto doc = make_doc(9);
  doc->last_index = 3;
  doc->samples[0] = 0;
  doc->samples[1] = 1023;
  doc->samples[2] = -1023;
  doc->samples[3] = 500;
  doc->samples[4] = 2000;  // beyond the last index: never read as a value
  const ViewState& v = doc->view;
  std::vector<TracePoint> points;
  build_trace(*doc, points);
  auto y = [&](int code) { return row_of_code(v, code); };
  auto x = [&](int i) { return column_of_sample(v, i, 0); };
  // One block per sample at level 9: both points of a block share its column.
  const std::vector<TracePoint> expected = {{0, y(0)},        {x(0), y(0)},    {x(0), y(0)},
                                            {x(1), y(1023)},  {x(1), y(1023)}, {x(2), y(-1023)},
                                            {x(2), y(-1023)}, {x(3), y(500)},  {x(3), y(500)}};
  EXPECT_EQ(points, expected);

  doc->view.h_zoom_level = 0;  // one block of 200 holds the whole waveform, rising overall
  build_trace(*doc, points);
  const std::vector<TracePoint> block = {{0, y(0)}, {0, y(-1023)}, {0, y(1023)}};
  EXPECT_EQ(points, block);

  doc->samples[0] = 600;  // now the block falls from its first sample to its last
  build_trace(*doc, points);
  EXPECT_EQ(points[1], (TracePoint{0, y(1023)}));
  EXPECT_EQ(points[2], (TracePoint{0, y(-1023)}));
}

TEST(Trace, NothingForAnEmptyOrOneSampleWaveform) {
  auto doc = make_doc(0);
  std::vector<TracePoint> points{{1, 1}};
  for (int last : {-1, 0}) {
    doc->last_index = last;
    build_trace(*doc, points);
    EXPECT_TRUE(points.empty());
  }
}

// A column range keeps every segment of the full polyline that touches it.
TEST(Trace, ColumnRangeKeepsTheSegmentsInside) {
  for (int level : {0, 5, 9}) {
    auto doc = make_doc(level, 300);
    doc->last_index = 120000;
    for (int i = 0; i <= doc->last_index; ++i) {
      doc->samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>((i * 7919) % 4095 - 2047);
    }
    std::vector<TracePoint> full, part;
    build_trace(*doc, full);
    ASSERT_GT(full.size(), 100u);
    const struct { int lo, hi; } ranges[] = {{0, 40}, {500, 560}, {1250, 1310}, {-30, 1400}};
    for (const auto& r : ranges) {
      build_trace(*doc, part, r.lo, r.hi);
      EXPECT_LT(part.size(), full.size() + 1);
      for (std::size_t k = 0; k + 1 < full.size(); ++k) {
        const int lo = std::min(full[k].x, full[k + 1].x), hi = std::max(full[k].x, full[k + 1].x);
        if (hi < r.lo || lo > r.hi) continue;
        bool found = false;
        for (std::size_t m = 0; m + 1 < part.size() && !found; ++m) {
          found = part[m] == full[k] && part[m + 1] == full[k + 1];
        }
        EXPECT_TRUE(found) << "level " << level << " segment " << k << " range " << r.lo;
      }
    }
    build_trace(*doc, part, 500, 560);
    EXPECT_LT(part.size(), full.size() / 4);  // the range really is cut out
  }
}

}  // namespace
}  // namespace zrt
