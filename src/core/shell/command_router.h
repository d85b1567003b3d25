#pragma once
// The one routing of every command id. The frame window, the script runner
// and the tests run commands through run_command; a CommandHost answers the
// questions (file dialogs, SELECT SCALE, STANDARD WAVEFORM, Resize) and does
// what only the caller can do (windows, printing, transmission).
#include <utility>

#include "document/app_state.h"
#include "document/math_ops.h"
#include "formats/file_commands.h"
#include "synthesis/wave_dialog.h"

namespace zrt {

struct CommandHost : FileHost, MathHost {
  /// The STANDARD WAVEFORM dialog before Add/Sub/Mul Wave Form and Wave
  /// Forms: the field texts confirmed with OK, nullopt for CANCEL. (While it
  /// is shown its fields and preview work on `state`, as the dialog's rules
  /// say; OK's reading and generating is the router's.)
  virtual std::optional<WaveFieldTexts> ask_standard_waveform(AppState& state) = 0;
  /// The FORMULA dialog before its insertion; true when confirmed (the
  /// standard buffer is then filled).
  virtual bool ask_formula(AppState& /*state*/) { return false; }
  /// The " Set Start Point. " message after the dialog of Wave Forms.
  virtual void show_set_start_point() {}
  /// The codes of the visible area's top and bottom edges, for Select All.
  virtual std::pair<SampleCode, SampleCode> visible_levels(const AppState& /*state*/) { return {kMaxCode, kMinCode}; }
  /// A tool command is about to reset the drag state.
  virtual void tool_changing() {}
  /// Select All has selected the whole waveform.
  virtual void all_selected() {}
  /// The view of the open document changed by a zoom command.
  virtual void zoom_changed() {}
  /// A toggle of the toolbar, the status bar or the view window flipped its flag.
  virtual void toggled(int /*id*/) {}
  /// The commands that only the caller's windows can do: Printer Setup,
  /// Print, Transmit (only with a document), Exit, About, Cansel, and any id
  /// the router does not know.
  virtual void run_window_command(int /*id*/) {}
};

/// What the caller brings up to date after a command.
enum class CommandOutcome {
  Refresh,    // the document, its scales or the marks may have changed
  MarksOnly,  // Select All: the canvas keeps showing the selection mark
  Nothing,    // refused while a transfer is busy, or Exit
};

/// Runs command `id` ("document open" guards included). Does nothing while
/// a transfer is busy.
CommandOutcome run_command(AppState& state, int id, CommandHost& host);

}  // namespace zrt
