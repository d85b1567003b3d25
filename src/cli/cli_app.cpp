#include <algorithm>
#include <iostream>
#include <limits>

#include "cli_common.h"
#include "modules/module_loader.h"
#include "transfer/settings.h"
#include "zrt_version.h"

namespace zrt::cli {

namespace {

// The first of the words CLI11 lists after ": " (it lists them in reverse).
std::string first_listed(std::string_view what) {
  const auto colon = what.find(": ");
  std::string_view list = colon == std::string_view::npos ? what : what.substr(colon + 2);
  const auto blank = list.rfind(' ');
  return std::string(blank == std::string_view::npos ? list : list.substr(blank + 1));
}

// The option-parser's reasons, said in the tool's words.
std::string usage_message(const CLI::ParseError& e) {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    const std::string word = first_listed(what);
    return (word.rfind('-', 0) == 0 && word.size() > 1 ? "unknown option " : "unexpected argument ") + in_quotes(word);
  }
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
    const auto end = what.find(" is required");
    if (end == std::string::npos) return what;
    const std::string missing = what.substr(0, end);
    return missing.rfind('-', 0) == 0 ? "the option " + missing + " is required" : "missing " + missing;
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
    const auto colon = what.find(':');
    const std::string option = colon == std::string::npos ? first_listed(what) : what.substr(0, colon);
    if (what.find("At Most") != std::string::npos) return option + " is given more than once";
    if (what.find("missing") != std::string::npos) return option + " needs a value";
    if (what.find("flag override") != std::string::npos) {
      return what.substr(0, what.find(" was given")) + " takes no value";
    }
    return what;
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr) {
    const auto mid = what.find(" excludes ");
    if (mid != std::string::npos) {
      return what.substr(0, mid) + " and " + what.substr(mid + 10) + " cannot be given together";
    }
  }
  return what;
}

bool is_command(const CLI::App& app, const std::string& word) {
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (sub->get_name() == word) return true;
  }
  return false;
}

// The command named on the command line, if a known one was reached.
std::string reached_command(const CLI::App& app) {
  const auto parsed = app.get_subcommands();
  return parsed.empty() ? std::string() : parsed.back()->get_name();
}

int report_parse_error(const CLI::App& app, const CLI::ParseError& e, int argc, const char* const* argv) {
  const std::string command = reached_command(app);
  if (command.empty()) {
    if (argc < 2) return usage_error("", "no command given");
    const std::string first = argv[1];
    if (first.rfind('-', 0) == 0) return usage_error("", "unknown option " + in_quotes(first));
    if (!is_command(app, first)) return usage_error("", "unknown command " + in_quotes(first));
  }
  return usage_error(command, usage_message(e));
}

}  // namespace

void print_error(std::string_view message) { std::cerr << "zrt770: " << message << '\n'; }

void print_file_error(std::string_view path, FileAction action, std::string_view reason) {
  print_error(file_failure_text(path, action, reason));
}

int usage_error(std::string_view command, std::string_view message) {
  std::string hint = command.empty() ? "zrt770 --help" : "zrt770 " + std::string(command) + " --help";
  print_error(std::string(message) + " (see '" + hint + "')");
  return kExitUsage;
}

std::string in_quotes(std::string_view text) { return "'" + std::string(text) + "'"; }

std::optional<long long> parse_digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  long long value = 0;
  constexpr long long kMax = std::numeric_limits<long long>::max();
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

std::optional<int> read_number_option(std::string_view command, std::string_view option, std::string_view text, int min,
                                      int max) {
  const auto value = parse_digits(text);
  const std::string named = std::string(option) + " " + in_quotes(text);
  if (!value) {
    usage_error(command, named + " is not a whole number (digits only)");
    return std::nullopt;
  }
  if (*value < min || *value > max) {
    usage_error(command, named + (max == std::numeric_limits<int>::max()
                                      ? " must be at least " + std::to_string(min)
                                      : " must be " + std::to_string(min) + " ... " + std::to_string(max)));
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

std::optional<int> read_baud_option(std::string_view command, std::string_view text) {
  const auto value = parse_digits(text);
  std::string rates;
  for (const int rate : kBaudRates) {
    if (value && *value == rate) return rate;
    rates += (rates.empty() ? "" : rate == kBaudRates.back() ? " or " : ", ") + std::to_string(rate);
  }
  usage_error(command, "--baud " + in_quotes(text) + " is not a baud rate of the RS-232C dialog (" + rates + ")");
  return std::nullopt;
}

int run_cli(int argc, const char* const* argv) {
  CLI::App app{"zrt770: batch work on ZRT770 arbitrary waveform data files", "zrt770"};
  app.set_version_flag("--version", "zrt770 " ZRT_VERSION);
  app.require_subcommand(1);
  int exit_code = kExitOk;
  add_info_command(app, exit_code);
  add_convert_command(app, exit_code);
  add_generate_command(app, exit_code);
  add_run_command(app, exit_code);
  add_send_command(app, exit_code);
  add_ports_command(app, exit_code);
  add_instrument_command(app, exit_code);
  add_plot_command(app, exit_code);
  add_measure_command(app, exit_code);
  add_spectrum_command(app, exit_code);
  try {
    std::vector<std::string> args = formula_expression_as_option(argc, argv);
    std::reverse(args.begin(), args.end());  // CLI11 takes them last first
    app.parse(args);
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
    return report_parse_error(app, e, argc, argv);
  } catch (const ModuleUnavailable& e) {  // a broken installation
    print_error(e.what());
    return kExitFailed;
  }
  return exit_code;
}

}  // namespace zrt::cli
