#pragma once
// The SELECT SCALE dialog's rules.
#include <optional>
#include <string>
#include <vector>

#include "document/app_state.h"

namespace zrt {

struct ScaleFieldTexts {
  std::string sampling;   // field 101
  std::string amplitude;  // field 104 (at most 5 characters are read)
};

/// The texts shown when the dialog opens.
ScaleFieldTexts scale_dialog_opening_texts(const AppState& state);

/// OK: sets the default sampling frequency (100 ... 9999000) and, when the
/// amplitude text is valid, the stored pair and the default range (0.15 ... 15).
void confirm_scale_dialog(AppState& state, const ScaleFieldTexts& texts);

/// How OK reads the two field texts, for callers that tell the user what a
/// text gave. `sampling_read` is the field's number (saturated just above
/// the maximum), `sampling` the value after the limits; `sampling_whole`
/// says the text was that number alone (leading blanks, then digits).
/// `amplitude_accepted` says the dialog number form took the first five
/// characters (`amplitude_whole`: the text had no more than five);
/// `amplitude_read` is their value and `amplitude` the range after the
/// limits (the state's range when the text is rejected).
struct ScaleFieldReading {
  long long sampling_read = 0;
  bool sampling_whole = false;
  int sampling = 0;
  bool amplitude_accepted = false;
  bool amplitude_whole = false;
  float amplitude_read = 0.0f;
  float amplitude = 0.0f;
};
ScaleFieldReading read_scale_fields(const AppState& state, const ScaleFieldTexts& texts);

/// What an imported file says about its scale: the values it carries, and
/// for a file of volts the largest magnitude among them.
struct ImpliedScale {
  std::optional<double> sampling_frequency;  // Hz
  std::optional<double> amplitude_range;     // V
  std::optional<double> largest_volts;       // V
};

/// The texts SELECT SCALE opens with before such an import: the carried
/// values, else (amplitude) the largest magnitude rounded up to three
/// significant digits within 0.15 ... 15 V, else the opening texts.
ScaleFieldTexts import_scale_texts(const AppState& state, const ImpliedScale& scale);

/// The import's scale without a dialog: each carried value, limited as the
/// dialog limits it, becomes the default (and the amplitude its stored pair).
void take_carried_scale(AppState& state, const ImpliedScale& scale);

/// One warning line for each carried value outside the dialog's limits,
/// naming the value used instead (the defaults as they are now).
std::vector<std::string> carried_scale_warnings(const AppState& state, const ImpliedScale& scale);

/// After "&Select Scale..." was confirmed: the open document takes the defaults.
void apply_scale_to_document(AppState& state);

}  // namespace zrt
