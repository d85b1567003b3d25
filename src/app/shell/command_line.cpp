#include "shell/command_line.h"
#include "zrt_version.h"

#include <cstring>

namespace zrt::app {
namespace {

constexpr const char* kHelp =
    "Usage: zrt770-editor [--recover | FILE]\n"
    "\n"
    "The ZRT770 arbitrary waveform editor.\n"
    "\n"
    "FILE is a waveform file to start with: a native waveform data file opens as\n"
    "File > Open does; a .txt, .csv, .tsv, .wav, .npy, .mat or .npz file is\n"
    "imported as File > Data Import does (all but .txt after SELECT SCALE).\n"
    "\n"
    "Unsaved work is kept in $XDG_STATE_HOME/zrt770 (~/.local/state/zrt770) while\n"
    "the editor runs; after a crash the next start offers to recover it.\n"
    "\n"
    "  --recover  open the newest unsaved work of an editor that no longer runs\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

CommandLine usage(const std::string& message) {
  return {CommandLine::Action::Usage, std::nullopt, "zrt770-editor: " + message + " (see 'zrt770-editor --help')\n"};
}

}  // namespace

std::optional<CommandLine> read_info_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      return CommandLine{CommandLine::Action::Print, std::nullopt, kHelp};
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      return CommandLine{CommandLine::Action::Print, std::nullopt, "zrt770-editor " ZRT_VERSION "\n"};
    }
  }
  return std::nullopt;
}

CommandLine read_command_line(const QStringList& arguments) {
  CommandLine line;
  bool options_end = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& word = arguments[i];
    if (!options_end && word == QStringLiteral("--")) {
      options_end = true;
      continue;
    }
    if (!options_end && word == QStringLiteral("--recover")) {
      if (line.recover) return usage("option '--recover' given twice");
      line.recover = true;
      continue;
    }
    if (!options_end && word.startsWith(QLatin1Char('-')) && word.size() > 1) {
      return usage("unknown option '" + word.toStdString() + "'");
    }
    if (line.file) return usage("more than one FILE");
    line.file = word.toStdString();
  }
  if (line.recover && line.file) return usage("--recover takes no FILE");
  return line;
}

}  // namespace zrt::app
