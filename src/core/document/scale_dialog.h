#pragma once
// The SELECT SCALE dialog's rules.
#include <string>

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

/// After "&Select Scale..." was confirmed: the open document takes the defaults.
void apply_scale_to_document(AppState& state);

}  // namespace zrt
