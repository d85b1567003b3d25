// `zrt770 generate SHAPE [FIELD=TEXT ...] -o OUT` (or `generate formula EXPR
// [length=N] [seed=K] -o OUT`): the standard waveform alone
// in a file, as the equivalent script makes it in a fresh application state.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_common.h"
#include "document/app_state.h"
#include "document/scale_dialog.h"
#include "scale_options.h"
#include "script/script.h"
#include "waveform_io.h"

namespace zrt::cli {
namespace {

struct GenerateOptions {
  std::string shape;
  std::optional<std::string> expression;  // `formula`'s EXPR, moved here by formula_expression_as_option
  std::vector<std::string> fields;
  std::optional<std::string> sampling;
  std::optional<std::string> amplitude_range;
  std::string out;
  std::optional<std::string> format;
};

// scale (only with either option), new, insert, select-all; OUT is then
// written as save-as (native) or export (any other format) would write it.
std::vector<std::vector<std::string>> generate_script(const GenerateOptions& o, const AppState& fresh) {
  std::vector<std::vector<std::string>> lines;
  if (o.sampling || o.amplitude_range) {
    const ScaleFieldTexts start_up = scale_dialog_opening_texts(fresh);
    lines.push_back({"scale", o.sampling.value_or(start_up.sampling), o.amplitude_range.value_or(start_up.amplitude)});
  }
  lines.push_back({"new"});
  // `generate formula EXPR ...` confirms the FORMULA dialog instead.
  std::vector<std::string> insert =
      o.shape == "formula" ? std::vector<std::string>{"formula"} : std::vector<std::string>{"insert", o.shape};
  if (o.expression) insert.push_back(*o.expression);
  insert.insert(insert.end(), o.fields.begin(), o.fields.end());
  lines.push_back(std::move(insert));
  lines.push_back({"select-all"});
  return lines;
}

// The options of `generate` that take the next word as their value.
bool takes_value(std::string_view word) {
  return word == "--sampling" || word == "--amplitude-range" || word == "-o" || word == "--output" ||
         word == "--format";
}

constexpr std::string_view kExpressionOption = "--expression=";

}  // namespace

std::vector<std::string> formula_expression_as_option(int argc, const char* const* argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::size_t i = 0;
  while (i < args.size() && args[i].rfind('-', 0) == 0) ++i;  // the tool's own flags take no values
  if (i == args.size() || args[i] != "generate") return args;
  for (++i; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (takes_value(word)) {
      ++i;
      continue;
    }
    if (word.size() > 1 && word[0] == '-') continue;
    // The first other word is SHAPE.
    if (word != "formula" || i + 1 == args.size()) return args;
    std::size_t at = i + 1;
    if (args[at] == "--") {
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(at));
      if (at == args.size()) return args;
    } else if (args[at] == "--help") {
      return args;
    }
    // Only a word that looks like an option needs it (and an empty one must not get it).
    if (args[at].rfind('-', 0) == 0) args[at] = std::string(kExpressionOption) + args[at];
    return args;
  }
  return args;
}

void add_generate_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("generate", "Write the standard waveform SHAPE alone into OUT");
  auto o = std::make_shared<GenerateOptions>();
  sub->add_option("SHAPE", o->shape,
                  "sine, square, triangle, ramp, sinc, exp-rise, exp-fall, noise, dc, or formula followed by EXPR")
      ->required();
  sub->add_option("FIELDS", o->fields,
                  "FIELD=TEXT with FIELD one of length, cycles, ampl, offset, phase, duty, zerocross, damp; "
                  "for formula: EXPR [length=N] [seed=K]");
  // Not shown: the command line's EXPR arrives here (see formula_expression_as_option).
  sub->add_option(std::string(kExpressionOption.substr(0, kExpressionOption.size() - 1)), o->expression)->group("");
  sub->add_option("--sampling", o->sampling, "SELECT SCALE sampling frequency text (hertz, digits)");
  sub->add_option("--amplitude-range", o->amplitude_range, "SELECT SCALE amplitude range text (volts)");
  sub->add_option("-o,--output", o->out,
                  "Output file, its format by name (.txt, .csv/.tsv, .wav, .npy, .mat, .npz, else native), or -")
      ->required();
  sub->add_option("--format", o->format,
                  "Format of -o - (standard output): native (default), text, csv, wav, npy, mat or npz");
  sub->callback([&exit_code, o] {
    std::optional<FileFormat> given;
    if (!read_format_option("generate", o->format, {o->out}, given)) {
      exit_code = kExitUsage;
      return;
    }
    auto state = std::make_unique<AppState>();
    warn_about_scale_texts(*state, o->sampling, o->amplitude_range);
    script::Runner runner(*state, "", std::cout, std::cerr);
    long long line = 0;
    for (const auto& words : generate_script(*o, *state)) {
      exit_code = runner.run_words(words, ++line);
      if (exit_code != kExitOk) return;
    }
    exit_code = store_waveform(o->out, *state, format_of(o->out, given));
  });
}

}  // namespace zrt::cli
