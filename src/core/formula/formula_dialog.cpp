#include "formula/formula_dialog.h"

#include <vector>

#include <algorithm>

#include "synthesis/wave_dialog.h"

namespace zrt {

namespace {
constexpr int kPreviewCentre = 59;
constexpr int kPreviewBottom = 120;
}  // namespace

FormulaScale formula_scale(const AppState& state) {
  if (state.document_open) return {static_cast<double>(state.doc.sampling_frequency), state.doc.amplitude_range};
  return {static_cast<double>(state.default_sampling_frequency), state.default_amplitude_range};
}

FormulaFieldTexts formula_dialog_opening_texts(const AppState& state) {
  return {state.formula.expression, std::to_string(state.formula.length)};
}

int read_formula_fields(AppState& state, FormulaFieldTexts& texts) {
  state.formula.length = read_wave_length_field(texts.length);
  state.formula.expression = texts.expression;
  return state.formula.length;
}

FormulaOutcome confirm_formula_dialog(AppState& state, FormulaFieldTexts& texts, std::uint64_t seed) {
  const int length = read_formula_fields(state, texts);
  const auto dest = std::span(state.standard).first(static_cast<std::size_t>(length));
  FormulaOutcome outcome = generate_formula(texts.expression, formula_scale(state), seed, dest);
  if (outcome.ok()) state.standard_length = length;
  return outcome;
}

FormulaFieldCheck check_formula_fields(const AppState& state, const FormulaFieldTexts& texts) {
  std::string length_text = texts.length;
  std::vector<SampleCode> codes(static_cast<std::size_t>(read_wave_length_field(length_text)));
  FormulaFieldCheck check;
  check.outcome = generate_formula(texts.expression, formula_scale(state), kDefaultFormulaSeed, codes);
  check.ok_enabled = check.outcome.ok();
  if (check.outcome.ok()) check.preview_rows = formula_preview_rows(codes);
  return check;
}

std::array<int, 180> formula_preview_rows(std::span<const SampleCode> codes) {
  std::array<int, 180> rows{};
  const std::size_t count = codes.size();
  for (std::size_t column = 0; column < rows.size(); ++column) {
    const int code = count ? codes[column * count / rows.size()] : 0;
    const int value = code * kPreviewCentre / kMaxCode;  // truncated toward zero, as the generators' codes are
    rows[column] = std::clamp(kPreviewCentre - value, 0, kPreviewBottom);
  }
  return rows;
}

std::string formula_outcome_text(const FormulaOutcome& outcome) {
  if (!outcome.ok()) return outcome.message;
  if (outcome.clamped == 0) return {};
  return std::to_string(outcome.clamped) + (outcome.clamped == 1 ? " sample" : " samples") + " limited to +-2047.";
}

}  // namespace zrt
