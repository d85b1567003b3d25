#include "cli_common.h"

namespace zrt::cli {

// Placeholder: the command is registered so that --help lists it.
void add_info_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("info", "not built yet");
  sub->callback([&exit_code] {
    print_error("info: not built yet");
    exit_code = kExitFailed;
  });
}

}  // namespace zrt::cli
