// `zrt770 convert IN OUT`: reads IN and writes OUT, each in the format its
// name chooses.
#include <memory>

#include "cli_common.h"
#include "waveform_io.h"

namespace zrt::cli {

void add_convert_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("convert", "Read IN as Open or Data Import would and write OUT as Save As or Data Export would");
  auto in = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  sub->add_option("IN", *in, "Waveform file to read (text when it ends in .txt, else native)")->required();
  sub->add_option("OUT", *out, "Waveform file to write (text when it ends in .txt, else native)")->required();
  sub->callback([&exit_code, in, out] {
    auto state = std::make_unique<AppState>();
    exit_code = load_waveform(*in, *state);
    if (exit_code != kExitOk) return;
    exit_code = store_waveform(*out, *state);
  });
}

}  // namespace zrt::cli
