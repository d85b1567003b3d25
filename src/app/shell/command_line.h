#pragma once
// The editor's command line: zrt770-editor [--help | --version | --recover | FILE].
#include <QStringList>
#include <optional>
#include <string>

namespace zrt::app {

/// What the command line asks for. `text` is what to print: the help or
/// version text (standard output, exit 0) or the usage error (standard
/// error, exit 2).
struct CommandLine {
  enum class Action { Run, Print, Usage } action = Action::Run;
  std::optional<std::string> file;
  std::string text;
  bool recover = false;  // --recover: the newest recovery record, unasked
};

/// --help and --version anywhere among the arguments, read before the
/// toolkit starts (so that they work without a display).
std::optional<CommandLine> read_info_options(int argc, char** argv);

/// The arguments the toolkit left (QApplication::arguments(), the program
/// first): at most one FILE or --recover, and no other option.
CommandLine read_command_line(const QStringList& arguments);

}  // namespace zrt::app
