// `zrt770 run SCRIPT`: a command script in one fresh application state.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli_common.h"
#include "document/app_state.h"
#include "script/script.h"

namespace zrt::cli {
namespace {

// `status` lines that could not be written (a full disk, a closed pipe) make
// the run a failure rather than a silent success.
int check_standard_output(int exit_code) {
  std::cout.flush();
  if (std::cout) return exit_code;
  print_error("standard output: cannot write");
  return exit_code == kExitOk ? kExitFailed : exit_code;
}

int run_script_file(const std::string& path) {
  auto state = std::make_unique<AppState>();
  if (path == "-") return script::run_script(*state, std::cin, "-", std::cout, std::cerr);
  // A folder opens as a stream on some systems and reads as empty.
  std::error_code ec;
  std::ifstream in;
  int reason = EISDIR;
  if (!std::filesystem::is_directory(path, ec)) {
    errno = 0;
    in.open(path, std::ios::binary);
    reason = errno != 0 ? errno : EIO;
  }
  if (!in.is_open()) {
    print_file_error(path, FileAction::Read, system_reason(reason));
    return kExitFailed;
  }
  return script::run_script(*state, in, path, std::cout, std::cerr);
}

}  // namespace

void add_run_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("run", "Run the command script SCRIPT (a path, or - for standard input)");
  auto path = std::make_shared<std::string>();
  sub->add_option("SCRIPT", *path, "Script file, or - for standard input")->required();
  sub->callback([&exit_code, path] { exit_code = check_standard_output(run_script_file(*path)); });
}

}  // namespace zrt::cli
