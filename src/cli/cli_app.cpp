#include <iostream>

#include "cli_common.h"

namespace zrt::cli {

void print_error(std::string_view message) { std::cerr << "zrt770: " << message << '\n'; }

void print_file_error(std::string_view path, FileAction action, std::string_view reason) {
  print_error(file_failure_text(path, action, reason));
}

int run_cli(int argc, const char* const* argv) {
  CLI::App app{"zrt770: batch work on ZRT770 arbitrary waveform data files", "zrt770"};
  app.set_version_flag("--version", "zrt770 1.10");
  app.require_subcommand(1);
  int exit_code = kExitOk;
  add_info_command(app, exit_code);
  add_convert_command(app, exit_code);
  add_generate_command(app, exit_code);
  add_run_command(app, exit_code);
  add_send_command(app, exit_code);
  add_instrument_command(app, exit_code);
  add_plot_command(app, exit_code);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << '\n';
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    // Subcommand help: CLI11 reports it as a "success" parse error.
    if (e.get_exit_code() == 0) {
      return app.exit(e, std::cout, std::cerr);
    }
    print_error(e.what());
    return kExitUsage;
  }
  return exit_code;
}

}  // namespace zrt::cli
