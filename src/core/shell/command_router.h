#pragma once
// The one routing of every command id. The frame window, the script runner
// and the tests run commands through run_command; a CommandHost only answers
// the questions (file dialogs, SELECT SCALE, STANDARD WAVEFORM, Resize), and
// what changed comes back as CommandEffects for the caller's windows.
#include <utility>

#include "document/app_state.h"
#include "document/math_ops.h"
#include "formats/file_commands.h"
#include "formula/formula_dialog.h"
#include "synthesis/wave_dialog.h"

namespace zrt {

struct CommandHost : FileHost, MathHost {
  /// The STANDARD WAVEFORM dialog before Add/Sub/Mul Wave Form and Wave
  /// Forms: the field texts confirmed with OK, nullopt for CANCEL. (While it
  /// is shown its fields and preview work on `state`, as the dialog's rules
  /// say; OK's reading and generating is the router's.)
  virtual std::optional<WaveFieldTexts> ask_standard_waveform(AppState& state) = 0;
  /// The FORMULA dialog before its insertion: the texts confirmed with OK
  /// (the router then fills the standard buffer), nullopt for CANCEL.
  virtual std::optional<FormulaAnswer> ask_formula(AppState& /*state*/) { return std::nullopt; }
  /// The " Set Start Point. " message after the dialog of Wave Forms.
  virtual void show_set_start_point() {}
  /// The codes of the visible area's top and bottom edges, for Select All.
  virtual std::pair<SampleCode, SampleCode> visible_levels(const AppState& /*state*/) { return {kMaxCode, kMinCode}; }
};

/// What a command changed, for the caller's windows to follow in one place.
struct CommandEffects {
  bool refused = false;           // a transfer is busy: nothing ran
  bool refresh = true;            // the document, its scales or the marks may have changed
  bool document_created = false;  // a document now exists that did not (or replaced the one before)
  bool document_closed = false;   // the document that existed is gone
  bool tool_changed = false;      // a tool command reset the zoom window's drag
  bool all_selected = false;      // Select All: the canvas shows the selection mark (no refresh)
  bool view_changed = false;      // a zoom command changed the view
  int toggled = 0;                // Tool Bar, Status Bar, View Window or Measurements flipped its flag
  /// A command that only the caller's windows carry out: Printer Setup,
  /// Print, Transmit, Exit, About, Cansel, and any id the router does not know.
  int window_command = 0;
  /// FORMULA confirmed: the outcome of filling the standard buffer and the
  /// LENGTH as it was read.
  struct FormulaResult {
    FormulaOutcome outcome;
    std::string length;
  };
  std::optional<FormulaResult> formula;
};

/// Runs command `id` (the command table's guard included) and says what
/// changed. Does nothing while a transfer is busy.
CommandEffects run_command(AppState& state, int id, CommandHost& host);

}  // namespace zrt
