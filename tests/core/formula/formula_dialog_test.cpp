// The FORMULA dialog's rules: the remembered fields, LENGTH's limits, the
// standard buffer on OK and on an error, the scale, the preview.
#include "formula/formula_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zrt {
namespace {

TEST(FormulaDialog, OkFillsTheStandardBufferAndRemembersTheFields) {
  auto state = std::make_unique<AppState>();
  FormulaFieldTexts texts = formula_dialog_opening_texts(*state);
  EXPECT_EQ(texts.expression, "A*sin(2*pi*x)");
  EXPECT_EQ(texts.length, "10000");

  texts = {"A*x", "5"};
  ASSERT_TRUE(confirm_formula_dialog(*state, texts).ok());
  EXPECT_EQ(texts.length, "8");  // limited as STANDARD WAVEFORM's LENGTH, and shown
  EXPECT_EQ(state->standard_length, 8);
  // Defaults without a document: 15 V, so A*x gives x x 2047.
  EXPECT_EQ(std::vector<SampleCode>(state->standard.begin(), state->standard.begin() + 8),
            (std::vector<SampleCode>{0, 256, 512, 768, 1024, 1279, 1535, 1791}));
  EXPECT_EQ(formula_dialog_opening_texts(*state).expression, "A*x");
  EXPECT_EQ(formula_dialog_opening_texts(*state).length, "8");

  texts = {"A", "200000"};
  ASSERT_TRUE(confirm_formula_dialog(*state, texts).ok());
  EXPECT_EQ(texts.length, "131072");
  EXPECT_EQ(state->standard_length, 131072);
  EXPECT_EQ(state->standard[131071], 2047);
}

TEST(FormulaDialog, AnErrorLeavesTheBufferAndItsLengthAlone) {
  auto state = std::make_unique<AppState>();
  FormulaFieldTexts texts{"-A", "100"};
  ASSERT_TRUE(confirm_formula_dialog(*state, texts).ok());
  for (const char* bad : {"A*", "1/(i-50)"}) {
    texts = {bad, "1000"};
    EXPECT_FALSE(confirm_formula_dialog(*state, texts).ok()) << bad;
    EXPECT_EQ(state->standard_length, 100);
    EXPECT_EQ(state->standard[0], -2047);
    EXPECT_EQ(state->standard[100], 0);
  }
}

TEST(FormulaDialog, TheOpenDocumentsScaleElseTheDefaults) {
  auto state = std::make_unique<AppState>();
  state->default_sampling_frequency = 1000;
  state->default_amplitude_range = 5;
  EXPECT_EQ(formula_scale(*state).sampling_frequency, 1000);
  EXPECT_EQ(formula_scale(*state).amplitude_range, 5);
  state->document_open = true;
  state->doc.sampling_frequency = 2000;
  state->doc.amplitude_range = 2.5f;
  FormulaFieldTexts texts{"1000*t + A", "8"};  // t = i / 2000 s, A = 2.5 V
  ASSERT_TRUE(confirm_formula_dialog(*state, texts).ok());
  EXPECT_EQ(state->standard[0], 2047);
  state->doc.amplitude_range = 10;
  texts = {"1000*t", "8"};
  ASSERT_TRUE(confirm_formula_dialog(*state, texts).ok());
  EXPECT_EQ(state->standard[1], 102);  // 0.5 V of 10 V: 102.35
}

TEST(FormulaDialog, PreviewIsDrawnAsTheStandardWaveformPreview) {
  // Half-scale square over 180 samples: 90 columns at y = 30, 90 at 88, as
  // the STANDARD WAVEFORM preview of SQUARE at half amplitude.
  std::vector<SampleCode> codes(180);
  ASSERT_TRUE(generate_formula("0.5*A*square(x)", {9999000, 15}, 1, codes).ok());
  const auto rows = formula_preview_rows(codes);
  EXPECT_EQ(std::count(rows.begin(), rows.begin() + 90, 30), 90);
  EXPECT_EQ(std::count(rows.begin() + 90, rows.end(), 88), 90);

  // A longer buffer is shown by every (length / 180)-th sample; full scale
  // reaches the top row and the lowest code y = 118.
  std::vector<SampleCode> ramp(18000);
  for (std::size_t j = 0; j < ramp.size(); ++j) ramp[j] = j < 9000 ? 2047 : -2047;
  ramp[100] = 0;
  const auto ramp_rows = formula_preview_rows(ramp);
  EXPECT_EQ(ramp_rows[0], 0);
  EXPECT_EQ(ramp_rows[1], 59);  // sample 100
  EXPECT_EQ(ramp_rows[179], 118);
}

}  // namespace
}  // namespace zrt
