#pragma once
// Shared pieces of the command-line tool: error lines and exit statuses.
#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

#include "files/atomic_file.h"  // FileAction

namespace zrt::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

/// Writes one line "zrt770: MESSAGE" to standard error.
void print_error(std::string_view message);

/// Writes the one form of a file failure, "zrt770: PATH: cannot read: REASON".
void print_file_error(std::string_view path, FileAction action, std::string_view reason);

/// Each command registers its subcommand; the callback stores the exit
/// status in `exit_code`.
void add_info_command(CLI::App& app, int& exit_code);
void add_convert_command(CLI::App& app, int& exit_code);
void add_generate_command(CLI::App& app, int& exit_code);
void add_run_command(CLI::App& app, int& exit_code);
void add_send_command(CLI::App& app, int& exit_code);
void add_instrument_command(CLI::App& app, int& exit_code);
void add_plot_command(CLI::App& app, int& exit_code);

/// Runs the tool with argv; returns the exit status (used by main and tests).
int run_cli(int argc, const char* const* argv);

}  // namespace zrt::cli
