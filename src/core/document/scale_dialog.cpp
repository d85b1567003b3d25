#include "document/scale_dialog.h"

#include <string_view>

#include "numtext/dialog_number.h"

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

  const std::string_view amplitude =
      std::string_view(texts.amplitude).substr(0, kAmplitudeReadLimit);
  const auto read = dialog_number_from_field(amplitude);
  if (!read) return;  // rejected: range and stored text stay
  // The stored pair keeps the text as entered, not the limited value.
  state.amplitude_text = stored_amplitude_pair(*read);
  state.default_amplitude_range = limit_range(dialog_number_to_value(state.amplitude_text));
}

void apply_scale_to_document(AppState& state) {
  if (!state.document_open) return;
  state.doc.amplitude_range = state.default_amplitude_range;
  state.doc.sampling_frequency = state.default_sampling_frequency;
}

}  // namespace zrt
