#include "cli_common.h"

namespace zrt::cli {

// Placeholder: the command is registered so that --help lists it.
void add_convert_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("convert", "not built yet");
  sub->callback([&exit_code] {
    print_error("convert: not built yet");
    exit_code = kExitFailed;
  });
}

}  // namespace zrt::cli
