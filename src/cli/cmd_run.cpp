// `zrt770 run SCRIPT`: a command script in one fresh application state.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli_common.h"
#include "document/app_state.h"
#include "script/script.h"

namespace zrt::cli {

void add_run_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("run", "Run the command script SCRIPT (a path, or - for standard input)");
  auto path = std::make_shared<std::string>();
  sub->add_option("SCRIPT", *path, "Script file, or - for standard input")->required();
  sub->callback([&exit_code, path] {
    auto state = std::make_unique<AppState>();
    if (*path == "-") {
      exit_code = script::run_script(*state, std::cin, "-", std::cout, std::cerr);
      return;
    }
    // A folder opens as a stream on some systems and reads as empty.
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(*path, ec)) in.open(*path, std::ios::binary);
    if (!in.is_open()) {
      print_error(*path + ": cannot read the script");
      exit_code = kExitFailed;
      return;
    }
    exit_code = script::run_script(*state, in, *path, std::cout, std::cerr);
  });
}

}  // namespace zrt::cli
