#include "synthesis/wave_dialog.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <memory>

#include "document/scale_dialog.h"
#include "synthesis/generators.h"

namespace zrt {
namespace {

std::size_t at(WaveField f) { return static_cast<std::size_t>(f); }

class WaveDialogTest : public ::testing::Test {
 protected:
  std::unique_ptr<AppState> state = std::make_unique<AppState>();

  // Opens the dialog, puts `text` into `field` and reads the fields.
  WaveFieldTexts read_with(WaveField field, const std::string& text) {
    WaveFieldTexts texts = wave_dialog_opening_texts(*state);
    texts[at(field)] = text;
    read_wave_fields(*state, texts);
    return texts;
  }
};

TEST_F(WaveDialogTest, FirstOpeningShowsTheStartUpParameters) {
  const WaveFieldTexts expected = {"10000", "1.0", "15.0", "0.0", "0.0", "50.0", "10", "-5.0"};
  EXPECT_EQ(wave_dialog_opening_texts(*state), expected);
  WaveDialogSession session = open_wave_dialog(*state);
  EXPECT_EQ(session.texts, expected);
  EXPECT_EQ(session.last_control, 1);
  EXPECT_TRUE(session.initialised);
  EXPECT_FLOAT_EQ(state->wave.working.amplitude, 2.0f);
  EXPECT_FLOAT_EQ(state->wave.working.duty, 0.5f);
  EXPECT_FLOAT_EQ(state->wave.working.damping, -5.0f);
  // Reading the start-up texts keeps what the next opening shows.
  EXPECT_EQ(wave_dialog_opening_texts(*state), expected);
  EXPECT_EQ(state->amplitude_text, (DialogNumber{150, 2}));
}

TEST_F(WaveDialogTest, OkFillsOnlyTheLengthWithAFullScaleSine) {
  state->standard[10000] = 555;
  EXPECT_TRUE(confirm_wave_dialog_with(*state, Sine, {}));
  EXPECT_EQ(state->standard_length, 10000);
  EXPECT_EQ(state->standard[0], 0);
  EXPECT_EQ(state->standard[2500], 2047);
  EXPECT_EQ(state->standard[7500], -2047);
  EXPECT_EQ(state->standard[10000], 555);
}

TEST_F(WaveDialogTest, EnableTable) {
  struct Case {
    int shape;
    bool cycles, amplitude, phase, duty, zero_crossings, damping;
  };
  const Case cases[] = {
      {Sine, 1, 1, 1, 0, 0, 0},     {Ramp, 1, 1, 1, 0, 0, 0},  {Square, 1, 1, 1, 1, 0, 0},
      {Triangle, 1, 1, 1, 1, 0, 0}, {SinX, 1, 1, 1, 0, 1, 0},  {ExpRise, 1, 1, 1, 0, 0, 1},
      {ExpFall, 1, 1, 1, 0, 0, 1},  {Noise, 0, 1, 0, 0, 0, 0}, {Dc, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const WaveFieldEnables e = wave_field_enables(c.shape);
    const WaveFieldEnables expected{c.cycles, c.amplitude, true, c.phase, c.duty, c.zero_crossings, c.damping};
    EXPECT_EQ(e, expected) << c.shape;
  }
}

TEST_F(WaveDialogTest, ShapeChangesSetTheEnableFlags) {
  WaveDialogSession session = open_wave_dialog(*state);
  EXPECT_TRUE(wave_dialog_shape_selected(*state, session, Noise));
  EXPECT_EQ(state->wave.shape, Noise);
  EXPECT_EQ(state->wave.enables, wave_field_enables(Noise));
  wave_dialog_shape_selected(*state, session, Dc);
  EXPECT_FALSE(state->wave.enables.amplitude);
  wave_dialog_shape_selected(*state, session, Square);
  EXPECT_TRUE(state->wave.enables.cycles && state->wave.enables.amplitude && state->wave.enables.phase &&
              state->wave.enables.duty);
  // The same shape again from the list: nothing to redraw.
  EXPECT_FALSE(wave_dialog_shape_selected(*state, session, Square));
}

TEST_F(WaveDialogTest, FieldsAreLimitedAndRewritten) {
  struct Case {
    WaveField field;
    const char* text;
    const char* shown;  // the field after the reading
  };
  const Case cases[] = {
      {WaveField::Amplitude, "50%", "50%"},
      {WaveField::Amplitude, "50.7%", "50%"},
      {WaveField::Amplitude, "20000%", "10000%"},
      {WaveField::Amplitude, "-2", "0.0"},
      {WaveField::Amplitude, "1500", "1000.0"},
      {WaveField::Amplitude, "7.25", "7.25"},
      {WaveField::Offset, "-3%", "0%"},
      {WaveField::Offset, "-1500", "-1000.0"},
      {WaveField::Offset, "-7.5", "-7.5"},
      {WaveField::Cycles, "0", "1.0"},
      {WaveField::Cycles, "250", "100.0"},
      {WaveField::Cycles, "abc", "1.0"},
      {WaveField::Cycles, "2.5x", "2.5x"},
      {WaveField::Length, "5", "8"},
      {WaveField::Length, "200000", "131072"},
      {WaveField::Length, "", "8"},
      {WaveField::Length, "131072.9", "131072.9"},
      {WaveField::Length, "1e999", "131072"},
      {WaveField::Duty, "100", "99.0"},
      {WaveField::Duty, "0", "1.0"},
      {WaveField::ZeroCrossings, "0", "1"},
      {WaveField::ZeroCrossings, "250", "100"},
      {WaveField::Damping, "-900", "-500.0"},
      {WaveField::Damping, "1e3", "500.0"},
      {WaveField::Phase, "400", "400"},
      {WaveField::Phase, "-720", "-720"},
  };
  for (const auto& c : cases) {
    state = std::make_unique<AppState>();
    EXPECT_EQ(read_with(c.field, c.text)[at(c.field)], c.shown) << c.text;
  }
}

TEST_F(WaveDialogTest, ReadingSetsTheWorkingValues) {
  struct Case {
    WaveField field;
    const char* text;
    float WaveWorkingValues::*value;
    float expected;
  };
  const Case cases[] = {
      {WaveField::Amplitude, "50%", &WaveWorkingValues::amplitude, 1.0f},
      {WaveField::Amplitude, "7.5", &WaveWorkingValues::amplitude, 1.0f},
      {WaveField::Amplitude, "15 V", &WaveWorkingValues::amplitude, 2.0f},
      {WaveField::Offset, "25%", &WaveWorkingValues::offset, 0.5f},
      {WaveField::Offset, "-3.75", &WaveWorkingValues::offset, -0.5f},
      {WaveField::Cycles, "  +2.5e1", &WaveWorkingValues::cycles, 25.0f},
      {WaveField::Cycles, "2.", &WaveWorkingValues::cycles, 2.0f},
      {WaveField::Cycles, "5e", &WaveWorkingValues::cycles, 5.0f},
      {WaveField::Cycles, "3e-1x", &WaveWorkingValues::cycles, 0.3f},
      {WaveField::Duty, ".5", &WaveWorkingValues::duty, 0.005f},
      {WaveField::Phase, "400", &WaveWorkingValues::phase, 40.0f},
      {WaveField::Phase, "-720", &WaveWorkingValues::phase, 0.0f},
      {WaveField::Phase, "-400", &WaveWorkingValues::phase, -40.0f},
      {WaveField::Phase, "1e12", &WaveWorkingValues::phase, 280.0f},
      {WaveField::Phase, "1e999", &WaveWorkingValues::phase, 0.0f},
      {WaveField::Duty, "25", &WaveWorkingValues::duty, 0.25f},
      {WaveField::Damping, "-900", &WaveWorkingValues::damping, -500.0f},
  };
  for (const auto& c : cases) {
    state = std::make_unique<AppState>();
    read_with(c.field, c.text);
    EXPECT_FLOAT_EQ(state->wave.working.*c.value, c.expected) << c.text;
  }
}

TEST_F(WaveDialogTest, PercentFormsShareTheAmplitudeSlot) {
  read_with(WaveField::Amplitude, "50%");
  EXPECT_TRUE(state->wave.amplitude_percent);
  EXPECT_EQ(state->amplitude_text, (DialogNumber{50, 2})) << "the exponent stays as it was";
  EXPECT_EQ(wave_dialog_opening_texts(*state)[at(WaveField::Amplitude)], "50%");

  read_with(WaveField::Amplitude, "7.5");
  EXPECT_FALSE(state->wave.amplitude_percent);
  EXPECT_EQ(state->amplitude_text, (DialogNumber{75, 1}));

  read_with(WaveField::Offset, "30%");
  EXPECT_TRUE(state->wave.offset_percent);
  EXPECT_EQ(state->wave.offset, (DialogNumber{30, -1}));
  EXPECT_EQ(wave_dialog_opening_texts(*state)[at(WaveField::Offset)], "30%");
}

TEST_F(WaveDialogTest, AmplitudeTextIsSharedWithSelectScale) {
  confirm_scale_dialog(*state, {"1000", "5"});
  EXPECT_EQ(wave_dialog_opening_texts(*state)[at(WaveField::Amplitude)], "5.0");
  read_with(WaveField::Amplitude, "2.5");
  EXPECT_EQ(scale_dialog_opening_texts(*state).amplitude, "2.5");
  // In percent form the slot's digits are the percentage.
  read_with(WaveField::Amplitude, "40%");
  EXPECT_EQ(scale_dialog_opening_texts(*state).amplitude, "4.0");
}

TEST_F(WaveDialogTest, PhaseIsStoredReduced) {
  read_with(WaveField::Phase, "400");
  EXPECT_EQ(wave_dialog_opening_texts(*state)[at(WaveField::Phase)], "40.0");
}

TEST_F(WaveDialogTest, VoltsUseTheOpenDocumentsRange) {
  state->document_open = true;
  state->doc.amplitude_range = 5.0f;
  read_with(WaveField::Amplitude, "5");
  EXPECT_FLOAT_EQ(state->wave.working.amplitude, 2.0f);

  state->document_open = false;
  state->default_amplitude_range = 0.0f;
  read_with(WaveField::Amplitude, "5");
  EXPECT_EQ(state->wave.working.amplitude, 0.0f);
  EXPECT_EQ(state->wave.working.offset, 0.0f);
}

TEST(WaveFieldFilter, RemovesWhatCannotBeANumber) {
  struct Case {
    const char* text;
    const char* filtered;  // nullptr: the text stays
  };
  const Case cases[] = {
      {"1a2", "12"},           {"-1-2", "-12"}, {"1.2.3", "1.23"}, {"+5", nullptr}, {"12.5", nullptr},
      {"5%x", nullptr},        {"1 2", "12"},   {" -1", "1"},      {"abc", ""},     {"1a34567890", "13456789"},
      {"123456789x", nullptr},
  };
  for (const auto& c : cases) {
    auto got = filter_wave_field(c.text);
    if (c.filtered == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.text;
    } else {
      ASSERT_TRUE(got.has_value()) << c.text;
      EXPECT_EQ(*got, c.filtered) << c.text;
    }
  }
}

TEST_F(WaveDialogTest, RecomputationWaitsForAnotherControl) {
  WaveDialogSession session = open_wave_dialog(*state);
  const int cycles = wave_field_control_id(WaveField::Cycles);
  paste_wave_field(*state, session, WaveField::Cycles, "3");
  EXPECT_FLOAT_EQ(state->wave.working.cycles, 3.0f);
  // Typing on in the same field does not read the fields again ...
  session.texts[at(WaveField::Cycles)] = "4";
  EXPECT_FALSE(wave_dialog_notified(*state, session, cycles));
  EXPECT_FLOAT_EQ(state->wave.working.cycles, 3.0f);
  // ... the first notification from another control does.
  EXPECT_TRUE(wave_dialog_notified(*state, session, wave_field_control_id(WaveField::Duty)));
  EXPECT_FLOAT_EQ(state->wave.working.cycles, 4.0f);
}

TEST_F(WaveDialogTest, ConfirmWithPastesThroughTheFilter) {
  ASSERT_TRUE(confirm_wave_dialog_with(
      *state, Square, {{WaveField::Length, "8"}, {WaveField::Amplitude, "7a.5"}, {WaveField::Cycles, "1.0"}}));
  EXPECT_EQ(state->wave.shape, Square);
  EXPECT_EQ(state->standard_length, 8);
  const std::vector<int> expected = {1023, 1023, 1023, 1023, -1023, -1023, -1023, -1023};
  EXPECT_EQ(std::vector<int>(state->standard.begin(), state->standard.begin() + 8), expected);
  // The parameters carry over to the next opening.
  const WaveFieldTexts next = wave_dialog_opening_texts(*state);
  EXPECT_EQ(next[at(WaveField::Amplitude)], "7.5");
  EXPECT_EQ(next[at(WaveField::Length)], "8");
}

TEST_F(WaveDialogTest, ConfirmWithRejectsAnUnknownShape) {
  state->standard[0] = 99;
  EXPECT_FALSE(confirm_wave_dialog_with(*state, 9, {{WaveField::Length, "20"}}));
  EXPECT_EQ(state->standard_length, 10000);
  EXPECT_EQ(state->standard[0], 99);
}

TEST_F(WaveDialogTest, NoiseOnOkStartsFromTheSequenceWithoutPreviewDraws) {
  ASSERT_TRUE(confirm_wave_dialog_with(*state, Noise, {{WaveField::Length, "100"}}));
  EXPECT_EQ(state->standard[0], -2041);
  std::uint32_t expected = 1;
  for (int i = 0; i < 100; ++i) next_noise(expected);
  EXPECT_EQ(state->noise_state, expected);
}

TEST_F(WaveDialogTest, PreviewRows) {
  read_with(WaveField::Amplitude, "50%");
  choose_wave_shape(*state, Square);
  const auto rows = wave_preview_rows(*state);
  EXPECT_TRUE(std::all_of(rows.begin(), rows.begin() + 90, [](int y) { return y == 30; }));
  EXPECT_TRUE(std::all_of(rows.begin() + 90, rows.end(), [](int y) { return y == 88; }));

  // Full scale reaches the top row and the row 118; the limits hold.
  read_with(WaveField::Amplitude, "400%");
  const auto clipped = wave_preview_rows(*state);
  EXPECT_EQ(*std::min_element(clipped.begin(), clipped.end()), 0);
  EXPECT_EQ(*std::max_element(clipped.begin(), clipped.end()), 118);

  // Every preview of NOISE advances the shared sequence by 180 draws.
  choose_wave_shape(*state, Noise);
  const std::uint32_t before = state->noise_state;
  wave_preview_rows(*state);
  std::uint32_t expected = before;
  for (int i = 0; i < 180; ++i) next_noise(expected);
  EXPECT_EQ(state->noise_state, expected);

  choose_wave_shape(*state, 42);
  const auto none = wave_preview_rows(*state);
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](int y) { return y == 59; }));
}

TEST(WaveDialogWords, ScriptWordsMapToShapesAndFields) {
  const char* shapes[] = {"sine", "square", "triangle", "ramp", "sinc", "exp-rise", "exp-fall", "noise", "dc"};
  for (int i = 0; i < kShapeCount; ++i) EXPECT_EQ(shape_from_word(shapes[i]), i);
  const char* fields[] = {"length", "cycles", "ampl", "offset", "phase", "duty", "zerocross", "damp"};
  for (int i = 0; i < kWaveFieldCount; ++i) {
    EXPECT_EQ(wave_field_from_word(fields[i]), static_cast<WaveField>(i));
  }
  EXPECT_FALSE(shape_from_word("Sine"));
  EXPECT_FALSE(shape_from_word(""));
  EXPECT_FALSE(wave_field_from_word("amplitude"));
}

// The recomputation rule tells the controls apart by identifier: each field,
// the shape list and OK (the last control at opening) have their own.
TEST(WaveDialogWords, EveryControlHasItsOwnIdentifier) {
  std::set<int> ids = {kIdWaveShapeList, 1};
  for (int i = 0; i < kWaveFieldCount; ++i) {
    EXPECT_TRUE(ids.insert(wave_field_control_id(static_cast<WaveField>(i))).second) << i;
  }
}

}  // namespace
}  // namespace zrt
