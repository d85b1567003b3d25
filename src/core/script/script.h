#pragma once
// The command script language of `zrt770 run`: one command a line, run
// through the same command functions as the editor's menus, with every
// question answered as a script answers it (save question No, Save's own
// question Yes, the dialogs confirmed with the given texts).
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/app_state.h"

namespace zrt::script {

// The exit statuses of a script run, and of the whole `zrt770` tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the work failed (a file could not be read or written, ...)
inline constexpr int kExitUsage = 2;   // a usage error (a line could not be parsed)

/// Splits a line into words: blanks, tabs and carriage returns separate,
/// double quotes group (they may open and close inside a word, `ampl="1 V"`),
/// `#` at the start of an unquoted word ends the line. nullopt with `error`
/// set for an unterminated quote.
std::optional<std::vector<std::string>> split_words(std::string_view line, std::string& error);

/// The `status` line (no line end): `open=...` and the keys that follow.
std::string status_line(const AppState& state);

/// The `dump` text: codes 0 ... last index, one signed decimal a line, each
/// ended by LF (empty for an empty waveform).
std::string dump_text(const Document& doc);

/// Runs script lines against one application state. Errors and warnings go
/// to `err` as "zrt770: NAME:LINE: message" ("zrt770: message" when the name
/// is empty); `status` writes to `out`.
class Runner {
 public:
  Runner(AppState& state, std::string name, std::ostream& out, std::ostream& err);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  /// Runs one line's words (empty: nothing). Returns kExitOk to go on, or
  /// the status that stops the script (an error line has been written).
  int run_words(const std::vector<std::string>& words, long long line_number);

  /// Splits and runs one line.
  int run_line(std::string_view line, long long line_number);

  /// At the end of a script that ran through: the warning line for a math
  /// operation or insertion still waiting for a selection.
  void finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Runs a whole script read line by line from `in` in `state`; returns the
/// exit status (0 when every line ran).
int run_script(AppState& state, std::istream& in, const std::string& name, std::ostream& out, std::ostream& err);

}  // namespace zrt::script
