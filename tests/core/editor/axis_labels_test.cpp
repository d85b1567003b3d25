#include "editor/axis_labels.h"

#include <gtest/gtest.h>

#include "document/command_ids.h"

namespace zrt {
namespace {

TEST(HorizontalLabels, TimeAtOneMegahertzAllUseMilliseconds) {
  const auto texts = horizontal_label_texts(ViewState{}, cmd::XScaleTime, 1000000);
  for (const auto& t : texts) EXPECT_EQ(t.substr(t.size() - 2), "mS") << t;
  EXPECT_EQ(texts[5], "131.0mS");
  EXPECT_NE(texts[0].find("0.000"), std::string::npos) << texts[0];
}

TEST(HorizontalLabels, LengthShowsTruncatedIndices) {
  const auto texts = horizontal_label_texts(ViewState{}, cmd::XScaleLength, 1000000);
  EXPECT_EQ(texts[5], "131071");
  EXPECT_EQ(texts[1], " 26214");  // 131071 - 4 * 26214.2
  for (const auto& t : texts) EXPECT_EQ(t.size(), 6u) << t;
}

TEST(HorizontalLabels, RightEndIsExactAtFullScroll) {
  ViewState view;
  view.h_zoom_level = 1;
  view.h_scroll = 1000;
  const auto v = horizontal_label_values(view);
  EXPECT_FLOAT_EQ(v[5], 131071.0f);
  EXPECT_FLOAT_EQ(v[0], 65535.5f);
}

TEST(HorizontalLabels, ZeroSamplingFrequencyDoesNotDivideByZero) {
  const auto texts = horizontal_label_texts(ViewState{}, cmd::XScaleTime, 0);
  for (const auto& t : texts) EXPECT_EQ(t.find("inf"), std::string::npos) << t;
}

TEST(VerticalLabels, AmplitudeFifteenVoltsInThreeVoltSteps) {
  const auto v = vertical_label_values(ViewState{}, 15.0f);
  for (int i = 0; i <= 10; ++i)
    EXPECT_NEAR(v[static_cast<std::size_t>(i)], 15.0f - 3.0f * static_cast<float>(i), 1e-5f);
  const auto texts = vertical_label_texts(ViewState{}, cmd::YScaleAmpl, 15.0f);
  EXPECT_EQ(texts[0], " 15.00 V");
  EXPECT_EQ(texts[10], "-15.00 V");
}

TEST(VerticalLabels, PercentAndZoomedView) {
  ViewState view;
  view.v_zoom_level = 1;  // V = 2
  view.v_scroll = 1000;   // upper half
  const auto texts = vertical_label_texts(view, cmd::YScalePercent, 15.0f);
  EXPECT_EQ(texts[0], " 100.0%");
  EXPECT_EQ(texts[5], " 50.00%");
  EXPECT_EQ(texts[10], " 0.000%");
}

}  // namespace
}  // namespace zrt
