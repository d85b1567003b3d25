#pragma once
// Shared pieces of the command-line tool: error and warning lines, exit
// statuses, the strict reading of option values.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"  // FileAction
#include "script/script.h"      // the exit statuses

namespace zrt::cli {

using script::kExitFailed;
using script::kExitOk;
using script::kExitUsage;

/// Writes one line "zrt770: MESSAGE" to standard error (errors and warnings).
void print_error(std::string_view message);

/// Writes the one form of a file failure, "zrt770: PATH: cannot read: REASON".
void print_file_error(std::string_view path, FileAction action, std::string_view reason);

/// Writes "zrt770: MESSAGE (see 'zrt770 COMMAND --help')" and returns
/// kExitUsage. An empty `command` points at 'zrt770 --help'.
int usage_error(std::string_view command, std::string_view message);

/// A text as a message quotes it: in single quotes.
std::string in_quotes(std::string_view text);

/// A whole number written with decimal digits only (no sign, no blanks, not
/// empty); values beyond the range of long long saturate to its maximum.
/// nullopt for any other text.
std::optional<long long> parse_digits(std::string_view text);

/// The value of a number option that must be `min` ... `max`: nullopt after
/// printing the usage error for a malformed or out-of-range text.
std::optional<int> read_number_option(std::string_view command, std::string_view option, std::string_view text, int min,
                                      int max);

/// The value of --baud: one of the rates of the RS-232C dialog, else nullopt
/// after printing the usage error.
std::optional<int> read_baud_option(std::string_view command, std::string_view text);

/// Each command registers its subcommand; the callback stores the exit
/// status in `exit_code`.
void add_info_command(CLI::App& app, int& exit_code);
void add_convert_command(CLI::App& app, int& exit_code);
void add_generate_command(CLI::App& app, int& exit_code);
void add_run_command(CLI::App& app, int& exit_code);
void add_send_command(CLI::App& app, int& exit_code);
void add_ports_command(CLI::App& app, int& exit_code);
void add_instrument_command(CLI::App& app, int& exit_code);
void add_plot_command(CLI::App& app, int& exit_code);
void add_measure_command(CLI::App& app, int& exit_code);
void add_spectrum_command(CLI::App& app, int& exit_code);

/// The arguments after the program's name, with `generate formula`'s EXPR
/// (the word after `formula`, or after a `--` that follows it) turned into
/// the option --expression=EXPR, so that an expression beginning with `-`
/// is not taken for an option. `--help` after `formula` stays help.
std::vector<std::string> formula_expression_as_option(int argc, const char* const* argv);

/// Runs the tool with argv; returns the exit status (used by main and tests).
int run_cli(int argc, const char* const* argv);

}  // namespace zrt::cli
