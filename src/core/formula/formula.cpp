#include "formula/formula.h"

#include <cstdlib>
#include <memory>

#include "formula/formula_module_api.h"
#include "modules/module_loader.h"

namespace zrt {

FormulaOutcome evaluate_formula_volts(std::string_view expression, const FormulaScale& scale, std::uint64_t seed,
                                      std::span<double> volts) {
  FormulaOutcome outcome;
  const auto* module = load_module_table<zrt770_formula_module>({"formula", "formula module"},
                                                                ZRT770_FORMULA_MODULE_VERSION, outcome.message);
  if (module == nullptr || module->evaluate == nullptr || module->release == nullptr) {
    outcome.status = FormulaStatus::Invalid;
    if (outcome.message.empty()) outcome.message = "cannot load the formula module: its table is incomplete";
    return outcome;
  }
  zrt770_formula_outcome out{0, -1, -1, nullptr};
  module->evaluate(expression.data(), expression.size(), scale.sampling_frequency, scale.amplitude_range, seed,
                   volts.data(), volts.size(), &out);
  const std::unique_ptr<char, void (*)(void*)> message(out.message, module->release);
  outcome.status = out.status == 0   ? FormulaStatus::Ok
                   : out.status == 2 ? FormulaStatus::NotFinite
                                     : FormulaStatus::Invalid;
  if (message) outcome.message = message.get();
  outcome.position = out.position;
  outcome.index = out.index;
  return outcome;
}

SampleCode nearest_code(double volts, double amplitude_range, bool& clamped) {
  clamped = false;
  if (amplitude_range == 0.0) return 0;
  return nearest_code(volts / amplitude_range * kMaxCode, clamped);
}

FormulaOutcome generate_formula(std::string_view expression, const FormulaScale& scale, std::uint64_t seed,
                                std::span<SampleCode> dest) {
  std::vector<double> volts(dest.size());
  FormulaOutcome outcome = evaluate_formula_volts(expression, scale, seed, volts);
  if (!outcome.ok()) return outcome;
  for (std::size_t j = 0; j < dest.size(); ++j) {
    bool clamped = false;
    dest[j] = nearest_code(volts[j], scale.amplitude_range, clamped);
    if (clamped) ++outcome.clamped;
  }
  return outcome;
}

}  // namespace zrt
