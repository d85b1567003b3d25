#include "document/scale_dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "numtext/dialog_number.h"
#include "numtext/number_text.h"

namespace zrt {

namespace {

constexpr int kMinSampling = 100;
constexpr int kMaxSampling = 9999000;
constexpr float kMinRange = 0.15f;
constexpr float kMaxRange = 15.0f;
constexpr std::size_t kAmplitudeReadLimit = 5;

// The sampling field's unsigned integer: leading blanks, then digits up to
// the first other character; 0 when there are none. Saturates instead of
// wrapping, so a long entry is limited like any large one.
long long read_unsigned(std::string_view text, std::size_t* used = nullptr) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kMaxSampling) value = kMaxSampling + 1LL;
  }
  if (used != nullptr) *used = i;
  return value;
}

int limit_sampling(long long sampling) {
  if (sampling > kMaxSampling) sampling = kMaxSampling;
  if (sampling < kMinSampling) sampling = kMinSampling;
  return static_cast<int>(sampling);
}

float limit_range(float range) {
  if (range > kMaxRange) range = kMaxRange;
  if (range < kMinRange) range = kMinRange;
  return range;
}

// The stored pair for an accepted amplitude text.
DialogNumber stored_amplitude_pair(const FieldNumber& read) {
  return {read.number.digits, read.number.digits == 0 ? -1 : read.number.exponent};
}

// A whole number of hertz as digits (saturated far beyond any limit).
std::string whole_number_text(double value) {
  const double rounded = std::round(std::clamp(value, -1e15, 1e15));
  return std::to_string(static_cast<long long>(rounded));
}

// The shortest text of a value in single precision, which is what the
// dialog keeps ("15", "0.15").
std::string short_number_text(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, saturate_to_float(value));
  return std::string(buffer, result.ptr);
}

// Rounds a positive value up to three significant digits (3.14159 -> 3.15,
// 3.14 stays 3.14).
double round_up_3_digits(double value) {
  if (!(value > 0) || !std::isfinite(value)) return 0;
  const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
  // The small allowance keeps a value that is already three digits (3.14 is
  // 314.00000000000006 units) from being raised by one unit.
  return std::ceil(value / unit * (1 - 1e-12)) * unit;
}

}  // namespace

ScaleFieldTexts scale_dialog_opening_texts(const AppState& state) {
  return {std::to_string(static_cast<unsigned>(state.default_sampling_frequency)),
          dialog_number_to_text(state.amplitude_text)};
}

ScaleFieldReading read_scale_fields(const AppState& state, const ScaleFieldTexts& texts) {
  ScaleFieldReading reading;
  std::size_t used = 0;
  reading.sampling_read = read_unsigned(texts.sampling, &used);
  reading.sampling_whole = used == texts.sampling.size() && used > 0 && texts.sampling.back() != ' ';
  reading.sampling = limit_sampling(reading.sampling_read);
  reading.amplitude_whole = texts.amplitude.size() <= kAmplitudeReadLimit;
  reading.amplitude = state.default_amplitude_range;
  const auto read = dialog_number_from_field(std::string_view(texts.amplitude).substr(0, kAmplitudeReadLimit));
  if (read) {
    reading.amplitude_accepted = true;
    reading.amplitude_read = dialog_number_to_value(stored_amplitude_pair(*read));
    reading.amplitude = limit_range(reading.amplitude_read);
  }
  return reading;
}

void confirm_scale_dialog(AppState& state, const ScaleFieldTexts& texts) {
  state.default_sampling_frequency = limit_sampling(read_unsigned(texts.sampling));

  const std::string_view amplitude = std::string_view(texts.amplitude).substr(0, kAmplitudeReadLimit);
  const auto read = dialog_number_from_field(amplitude);
  if (!read) return;  // rejected: range and stored text stay
  // The stored pair keeps the text as entered, not the limited value.
  state.amplitude_text = stored_amplitude_pair(*read);
  state.default_amplitude_range = limit_range(dialog_number_to_value(state.amplitude_text));
}

ScaleFieldTexts import_scale_texts(const AppState& state, const ImpliedScale& scale) {
  ScaleFieldTexts texts = scale_dialog_opening_texts(state);
  if (scale.sampling_frequency) texts.sampling = whole_number_text(*scale.sampling_frequency);
  if (scale.amplitude_range) {
    texts.amplitude = short_number_text(*scale.amplitude_range);
  } else if (scale.largest_volts) {
    texts.amplitude =
        short_number_text(std::clamp(round_up_3_digits(*scale.largest_volts), double{kMinRange}, double{kMaxRange}));
  }
  return texts;
}

void take_carried_scale(AppState& state, const ImpliedScale& scale) {
  if (scale.sampling_frequency) {
    state.default_sampling_frequency = limit_sampling(std::llround(std::clamp(*scale.sampling_frequency, -1e15, 1e15)));
  }
  if (scale.amplitude_range) {
    state.default_amplitude_range = limit_range(saturate_to_float(*scale.amplitude_range));
    state.amplitude_text = dialog_number_from_value(state.default_amplitude_range);
  }
}

std::vector<std::string> carried_scale_warnings(const AppState& state, const ImpliedScale& scale) {
  std::vector<std::string> warnings;
  if (const auto& s = scale.sampling_frequency; s && !(*s >= kMinSampling - 0.5 && *s < kMaxSampling + 0.5)) {
    warnings.push_back("sampling frequency " + whole_number_text(*s) + " Hz is outside 100 ... 9999000 Hz; " +
                       std::to_string(state.default_sampling_frequency) + " Hz is used");
  }
  // Compared in single precision, the range's own: "0.15" is the limit.
  if (const auto& a = scale.amplitude_range; a && limit_range(saturate_to_float(*a)) != saturate_to_float(*a)) {
    warnings.push_back("amplitude range " + short_number_text(*a) + " V is outside 0.15 ... 15 V; " +
                       short_number_text(state.default_amplitude_range) + " V is used");
  }
  return warnings;
}

void apply_scale_to_document(AppState& state) {
  if (!state.document_open) return;
  if (state.doc.amplitude_range != state.default_amplitude_range ||
      state.doc.sampling_frequency != state.default_sampling_frequency) {
    state.doc.scale_changed = true;
  }
  state.doc.amplitude_range = state.default_amplitude_range;
  state.doc.sampling_frequency = state.default_sampling_frequency;
}

}  // namespace zrt
