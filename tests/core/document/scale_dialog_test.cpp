#include "document/scale_dialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace zrt {
namespace {

TEST(ScaleDialog, OpeningShowsTheDefaults) {
  auto state = std::make_unique<AppState>();
  const ScaleFieldTexts texts = scale_dialog_opening_texts(*state);
  EXPECT_EQ(texts.sampling, "9999000");
  EXPECT_EQ(texts.amplitude, "15.0");
}

TEST(ScaleDialog, OkLimitsTheSamplingFrequency) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"50", 100},
      {"12000000", 9999000},
      {"", 100},
      {"abc", 100},
      {"62500", 62500},
      {"100", 100},
      {"9999000", 9999000},
      {"99999999999999999999", 9999000},
      {" 2000x", 2000},
  };
  for (const auto& c : cases) {
    auto state = std::make_unique<AppState>();
    confirm_scale_dialog(*state, {c.text, "15.0"});
    EXPECT_EQ(state->default_sampling_frequency, c.expected) << c.text;
  }
}

TEST(ScaleDialog, OkLimitsTheRangeButKeepsTheTextAsEntered) {
  struct Case {
    const char* text;
    float range;
    const char* shown_next;
  };
  const Case cases[] = {
      {"0.15", 0.15f, "0.15"}, {"0.1", 0.15f, "0.1"}, {"15.0", 15.0f, "15.0"},       {"0", 0.15f, "0.0"},
      {"20", 15.0f, "20.0"},   {"2.5", 2.5f, "2.5"},  {"5.123456", 5.123f, "5.123"},  // at most five characters are
                                                                                      // read
  };
  for (const auto& c : cases) {
    auto state = std::make_unique<AppState>();
    confirm_scale_dialog(*state, {"1000", c.text});
    EXPECT_EQ(state->default_amplitude_range, c.range) << c.text;
    EXPECT_EQ(scale_dialog_opening_texts(*state).amplitude, c.shown_next) << c.text;
  }
  auto state = std::make_unique<AppState>();
  confirm_scale_dialog(*state, {"1000", "0"});
  EXPECT_EQ(state->amplitude_text, (DialogNumber{0, -1}));
}

TEST(ScaleDialog, RejectedAmplitudeTextChangesNeitherRangeNorText) {
  for (const char* text : {"", "1.2.3", "abc", "1-2-3"}) {
    auto state = std::make_unique<AppState>();
    state->default_amplitude_range = 2.0f;
    state->amplitude_text = {20, 1};
    confirm_scale_dialog(*state, {"500", text});
    EXPECT_EQ(state->default_amplitude_range, 2.0f) << text;
    EXPECT_EQ(state->amplitude_text, (DialogNumber{20, 1})) << text;
    EXPECT_EQ(state->default_sampling_frequency, 500) << "the sampling field still counts";
  }
}

TEST(ScaleDialog, ApplyGivesTheOpenDocumentTheDefaultsOnly) {
  auto state = std::make_unique<AppState>();
  state->doc.amplitude_range = 15.0f;
  state->doc.sampling_frequency = 9999000;
  confirm_scale_dialog(*state, {"1000", "5"});
  apply_scale_to_document(*state);
  EXPECT_EQ(state->doc.amplitude_range, 15.0f) << "no document is open";

  state->document_open = true;
  state->doc.samples[3] = 1234;
  apply_scale_to_document(*state);
  EXPECT_EQ(state->doc.amplitude_range, 5.0f);
  EXPECT_EQ(state->doc.sampling_frequency, 1000);
  EXPECT_EQ(state->doc.samples[3], 1234);
}

}  // namespace
}  // namespace zrt
