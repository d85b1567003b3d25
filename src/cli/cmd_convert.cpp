// `zrt770 convert IN OUT [--format F]`: reads IN and writes OUT, each in the
// format its name chooses (`-` in the format --format names).
#include <memory>
#include <optional>

#include "cli_common.h"
#include "waveform_io.h"

namespace zrt::cli {

namespace {

struct ConvertOptions {
  std::string in;
  std::string out;
  std::optional<std::string> format;
  ValueFileOptions values;
};

}  // namespace

void add_convert_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("convert",
                                 "Read IN as Open or Data Import would and write OUT as Save As or Data Export would");
  auto o = std::make_shared<ConvertOptions>();
  sub->add_option("IN", o->in, "Waveform file to read (format by name: .txt, .csv/.tsv, .wav, .npy, .mat, .npz, else native), or -")
      ->required();
  sub->add_option("OUT", o->out, "Waveform file to write (format by name, as IN), or -")->required();
  sub->add_option("--format", o->format,
                  "Format of - (standard input or output): native (default), text, csv, wav, npy, mat or npz");
  add_value_file_options(*sub, o->values);
  sub->callback([&exit_code, o] {
    std::optional<FileFormat> given;
    if (!read_format_option("convert", o->format, {o->in, o->out}, given)) {
      exit_code = kExitUsage;
      return;
    }
    const auto read_options = read_value_file_options("convert", o->values);
    if (!read_options) {
      exit_code = kExitUsage;
      return;
    }
    auto state = std::make_unique<AppState>();
    const FileFormat in_format = format_of(o->in, given);
    exit_code = load_waveform(o->in, *state, in_format, *read_options);
    if (exit_code != kExitOk) return;
    warn_if_empty_or_zero(o->in, state->doc, in_format);
    exit_code = store_waveform(o->out, *state, format_of(o->out, given));
  });
}

}  // namespace zrt::cli
