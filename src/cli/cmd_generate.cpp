// `zrt770 generate SHAPE [FIELD=TEXT ...] -o OUT`: the standard waveform alone
// in a file, as the equivalent script makes it in a fresh application state.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_common.h"
#include "document/app_state.h"
#include "document/scale_dialog.h"
#include "script/script.h"

namespace zrt::cli {
namespace {

struct GenerateOptions {
  std::string shape;
  std::vector<std::string> fields;
  std::optional<std::string> sampling;
  std::optional<std::string> amplitude_range;
  std::string out;
};

// scale (only with either option), new, insert, select-all, save-as OUT.
std::vector<std::vector<std::string>> generate_script(const GenerateOptions& o, const AppState& fresh) {
  std::vector<std::vector<std::string>> lines;
  if (o.sampling || o.amplitude_range) {
    const ScaleFieldTexts start_up = scale_dialog_opening_texts(fresh);
    lines.push_back({"scale", o.sampling.value_or(start_up.sampling),
                     o.amplitude_range.value_or(start_up.amplitude)});
  }
  lines.push_back({"new"});
  std::vector<std::string> insert{"insert", o.shape};
  insert.insert(insert.end(), o.fields.begin(), o.fields.end());
  lines.push_back(std::move(insert));
  lines.push_back({"select-all"});
  lines.push_back({"save-as", o.out});
  return lines;
}

}  // namespace

void add_generate_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("generate", "Write the standard waveform SHAPE alone into OUT");
  auto o = std::make_shared<GenerateOptions>();
  sub->add_option("SHAPE", o->shape, "sine, square, triangle, ramp, sinc, exp-rise, exp-fall, noise or dc")
      ->required();
  sub->add_option("FIELDS", o->fields,
                  "FIELD=TEXT with FIELD one of length, cycles, ampl, offset, phase, duty, zerocross, damp");
  sub->add_option("--sampling", o->sampling, "SELECT SCALE sampling frequency text");
  sub->add_option("--amplitude-range", o->amplitude_range, "SELECT SCALE amplitude range text");
  sub->add_option("-o,--output", o->out, "Output file, written as a native waveform data file whatever its name")->required();
  sub->callback([&exit_code, o] {
    auto state = std::make_unique<AppState>();
    script::Runner runner(*state, "", std::cout, std::cerr);
    long long line = 0;
    for (const auto& words : generate_script(*o, *state)) {
      exit_code = runner.run_words(words, ++line);
      if (exit_code != kExitOk) return;
    }
  });
}

}  // namespace zrt::cli
