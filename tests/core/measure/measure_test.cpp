// The measure subsystem's own rules: the measured range, the absent values,
// the frequency refinement for every window. The levels against NumPy are
// checked by tests/cli/measure_numpy_check.py.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "measure/measurements.h"
#include "measure/spectrum.h"

namespace zrt {
namespace {

std::unique_ptr<AppState> state_with_sine(int length, double cycles, double amplitude_codes = 2000,
                                          double phase = 0.3) {
  auto state = std::make_unique<AppState>();
  state->document_open = true;
  state->doc.last_index = length - 1;
  state->doc.sampling_frequency = 1000000;
  state->doc.amplitude_range = 15.0f;
  for (int i = 0; i < length; ++i) {
    const double v = amplitude_codes * std::sin(2 * std::numbers::pi * cycles * i / length + phase);
    state->doc.samples[static_cast<std::size_t>(i)] = clamp_code(std::lround(v));
  }
  return state;
}

TEST(MeasuredRange, SelectionOfTwoOrMoreSamplesElseTheWholeWaveform) {
  auto state = state_with_sine(1000, 10);
  struct Case {
    int start, end;
    SampleRange expected;
  } cases[] = {
      {0, 0, {0, 999}},         // no selection
      {10, 10, {0, 999}},       // one sample
      {10, 11, {10, 11}},       // two samples
      {100, 5000, {100, 999}},  // clipped to the last index
      {999, 5000, {0, 999}},    // clipped to one sample
  };
  for (const auto& c : cases) {
    state->selection.start = c.start;
    state->selection.end = c.end;
    EXPECT_EQ(measured_range(*state), c.expected) << c.start << " ... " << c.end;
  }
}

TEST(Measurements, LevelsOfAKnownWaveformInVolts) {
  auto state = std::make_unique<AppState>();
  state->doc.last_index = 3;
  state->doc.sampling_frequency = 1000;
  state->doc.amplitude_range = 2.047f * 1000 / 1000;
  const SampleCode codes[] = {-1000, 0, 1000, 2000};
  std::copy(std::begin(codes), std::end(codes), state->doc.samples.begin());
  const auto m = measure(state->doc, {0, 3});
  const double scale = static_cast<double>(state->doc.amplitude_range) / 2047;
  EXPECT_EQ(m.samples, 4);
  EXPECT_DOUBLE_EQ(*m.duration, 0.004);
  EXPECT_DOUBLE_EQ(m.min, -1000 * scale);
  EXPECT_DOUBLE_EQ(m.max, 2000 * scale);
  EXPECT_DOUBLE_EQ(m.peak_to_peak, 3000 * scale);
  EXPECT_DOUBLE_EQ(m.mean, 500 * scale);
  EXPECT_DOUBLE_EQ(m.rms, std::sqrt(6e6 / 4) * scale);
  EXPECT_DOUBLE_EQ(m.ac_rms, std::sqrt(5e6 / 4) * scale);
}

TEST(Measurements, FrequencyAndDurationAbsentWhereTheyHaveNoMeaning) {
  auto sine = state_with_sine(1000, 10);
  EXPECT_NEAR(*measure(sine->doc, {0, 999}).frequency, 10000, 1e-3);
  EXPECT_NEAR(*measure(sine->doc, {0, 999}).period, 1e-4, 1e-11);

  auto flat = state_with_sine(1000, 10, 0);
  EXPECT_FALSE(measure(flat->doc, {0, 999}).frequency);

  auto slow = state_with_sine(1000, 1.5);  // fewer than two cycles
  EXPECT_FALSE(measure(slow->doc, {0, 999}).frequency);
  EXPECT_FALSE(measure(slow->doc, {0, 999}).period);

  sine->doc.sampling_frequency = 0;
  const auto unscaled = measure(sine->doc, {0, 999});
  EXPECT_FALSE(unscaled.duration);
  EXPECT_FALSE(unscaled.frequency);

  sine->doc.sampling_frequency = 1000000;
  sine->doc.amplitude_range = 0;
  const auto zero_range = measure(sine->doc, {0, 999});
  EXPECT_EQ(zero_range.max, 0);
  EXPECT_EQ(zero_range.rms, 0);
  EXPECT_TRUE(zero_range.frequency);
}

// A noise-free sine of at least 8 cycles, on and between bins, odd and prime
// lengths: the fundamental within 0.001 bin for every window, which plain
// peak interpolation does not reach.
TEST(PeakSummary, FundamentalWithinAThousandthOfABinForEveryWindow) {
  const int lengths[] = {1000, 1001, 4099, 131072};
  const double cycles[] = {8.0, 8.27, 8.5, 31.73, 100.41, 250.999};
  for (const auto window : {Window::Rect, Window::Hann, Window::BlackmanHarris, Window::Flattop}) {
    for (const int n : lengths) {
      for (const double c : cycles) {
        auto state = state_with_sine(n, c, 1800, 1.1);
        const std::span<const SampleCode> codes(state->doc.samples.data(), static_cast<std::size_t>(n));
        const auto summary = peak_summary(level_spectrum(codes, 1000000, window), codes);
        ASSERT_TRUE(summary);
        EXPECT_NEAR(summary->cycles, c, 1e-3) << window_name(window) << " N=" << n;
        EXPECT_DOUBLE_EQ(summary->fundamental, summary->cycles * 1000000 / n);
      }
    }
  }
}

TEST(Spectrum, FullScaleSineOnABinReadsZeroDbfsAndTheFloorIsMinus200) {
  auto state = state_with_sine(1024, 256, 2047, std::numbers::pi / 2);  // 2047, 0, -2047, 0, ...: exact codes
  const std::span<const SampleCode> codes(state->doc.samples.data(), 1024);
  for (const auto window : {Window::Rect, Window::Hann, Window::BlackmanHarris, Window::Flattop}) {
    const auto s = level_spectrum(codes, 1024, window);
    ASSERT_EQ(s.bins(), 513);
    EXPECT_NEAR(s.levels[256], 0.0, 1e-9) << window_name(window);
    EXPECT_DOUBLE_EQ(s.frequency(256), 256.0);
    for (const double level : s.levels) EXPECT_GE(level, kLevelFloor);
  }
  const SampleCode zeros[8] = {};
  const auto silent = level_spectrum(zeros, 8, Window::Rect);
  EXPECT_EQ(silent.levels, std::vector<double>(5, kLevelFloor));
  EXPECT_FALSE(peak_summary(silent, zeros));
  EXPECT_EQ(level_spectrum({}, 8, Window::Hann).bins(), 0);
}

TEST(PeakSummary, HarmonicsStopBelowHalfTheSamplingFrequency) {
  // 100 cycles in 1000 samples: harmonics 2 ... 4 lie below 500 bins, 5 on it does not.
  auto state = state_with_sine(1000, 100);
  const std::span<const SampleCode> codes(state->doc.samples.data(), 1000);
  const auto summary = peak_summary(level_spectrum(codes, 1000000, Window::Hann), codes);
  ASSERT_TRUE(summary);
  ASSERT_EQ(summary->harmonics.size(), 3U);
  EXPECT_EQ(summary->harmonics[2].order, 4);
  EXPECT_NEAR(summary->harmonics[2].frequency, 400000, 1e-3);
  // Only the codes' rounding, periodic with the sine, lands on the harmonics.
  EXPECT_LT(summary->harmonics[0].level_dbc, -70);
  EXPECT_LT(*summary->thd_db, -70);
  EXPECT_GT(*summary->sfdr, 70);

  auto high = state_with_sine(1000, 300);  // 600 bins is beyond 500: no harmonic, no THD
  const std::span<const SampleCode> high_codes(high->doc.samples.data(), 1000);
  const auto high_summary = peak_summary(level_spectrum(high_codes, 1000000, Window::Hann), high_codes);
  ASSERT_TRUE(high_summary);
  EXPECT_TRUE(high_summary->harmonics.empty());
  EXPECT_FALSE(high_summary->thd_db);
}

TEST(Windows, NamesAndMainLobes) {
  for (const auto name : kWindowNames) EXPECT_EQ(window_name(*window_from_name(name)), name);
  EXPECT_FALSE(window_from_name("hanning"));
  EXPECT_FALSE(window_from_name("Hann"));
  // The periodic Hann window of 4 samples: 0, 0.5, 1, 0.5.
  const auto hann = window_values(Window::Hann, 4);
  ASSERT_EQ(hann.size(), 4U);
  EXPECT_NEAR(hann[0], 0, 1e-15);
  EXPECT_NEAR(hann[1], 0.5, 1e-15);
  EXPECT_NEAR(hann[2], 1, 1e-15);
}

TEST(MeasurementText, ShortestTextsThatReadBack) {
  EXPECT_EQ(number_text(0.5), "0.5");
  EXPECT_EQ(number_text(1250000), "1250000");
  EXPECT_EQ(number_text(-3), "-3");
  EXPECT_EQ(std::stod(number_text(0.1 + 0.2)), 0.1 + 0.2);
  Measurements m;
  m.samples = 2;
  m.duration = 0.5;
  m.max = 1;
  m.frequency = 4;
  m.period = 0.25;
  EXPECT_EQ(measurement_line(m),
            "samples=2 duration=0.5 min=0 max=1 peak-to-peak=0 mean=0 rms=0 ac-rms=0 frequency=4 period=0.25");
}

}  // namespace
}  // namespace zrt
