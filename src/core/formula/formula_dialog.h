#pragma once
// The rules of the FORMULA dialog (Options > Formula...): its fields read
// into the standard waveform buffer, its preview, and the script's word.
// The Qt dialog and the script both use them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "formula/formula.h"

namespace zrt {

/// The sampling frequency and amplitude range of the open document, or
/// the SELECT SCALE defaults when none is open.
FormulaScale formula_scale(const AppState& state);

/// The dialog's fields when it opens: the remembered expression and length.
struct FormulaFieldTexts {
  std::string expression;
  std::string length;
};
FormulaFieldTexts formula_dialog_opening_texts(const AppState& state);

/// Reads LENGTH with the STANDARD WAVEFORM dialog's limits (8 ... 131072;
/// the text is rewritten when limited) and remembers the expression and
/// the length for the next opening. Returns the length.
int read_formula_fields(AppState& state, FormulaFieldTexts& texts);

/// OK: reads the fields, then fills the first `length` codes of the
/// standard waveform buffer and sets the standard length. On an error the
/// buffer and the standard length stay as they were.
FormulaOutcome confirm_formula_dialog(AppState& state, FormulaFieldTexts& texts,
                                      std::uint64_t seed = kDefaultFormulaSeed);

/// The fields as they stand while the dialog is shown: the outcome of the
/// expression at the length OK would read (the texts are not rewritten),
/// whether OK is enabled, and the preview's rows when the formula evaluated.
struct FormulaFieldCheck {
  FormulaOutcome outcome;
  bool ok_enabled = false;
  std::optional<std::array<int, 180>> preview_rows;
};
FormulaFieldCheck check_formula_fields(const AppState& state, const FormulaFieldTexts& texts);

/// The dialog's answer: the texts OK confirmed and the noise seed to use.
struct FormulaAnswer {
  FormulaFieldTexts texts;
  std::uint64_t seed = kDefaultFormulaSeed;
};

/// The preview of `codes` (the whole formula at its length) as the
/// STANDARD WAVEFORM dialog draws its preview: 180 columns, column k showing
/// sample k x length / 180 at full scale 59, as rows y = 59 - value limited
/// to 0 ... 120.
std::array<int, 180> formula_preview_rows(std::span<const SampleCode> codes);

/// The line under the expression for an outcome: the parser's message, the
/// first index that was not finite, or how many samples were limited
/// (empty when nothing is to be said).
std::string formula_outcome_text(const FormulaOutcome& outcome);

}  // namespace zrt
