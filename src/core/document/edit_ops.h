#pragma once
// The Edit commands (Undo, Copy, Cut, Paste, Delete) and Select All.
#include "document/app_state.h"

namespace zrt {

/// Runs edit command 12 ... 16 on the open document. Returns false, changing
/// nothing, when the id is 13 ... 16 and no fresh selection exists. Otherwise
/// clears the fresh-selection flag, runs it, sets the drag state to Idle and
/// returns true (the caller then redraws).
bool run_edit_command(AppState& state, int id);

/// Select All: sets the selection from the visible area's top and bottom
/// codes, start := 0, end := last index, runs the pending math operation
/// (with `math_host` for Resize, see math_ops.h), re-selects 0 ... last after
/// an insertion, then edit tool := Select and resets the drag state.
struct MathHost;
void select_all(AppState& state, SampleCode top_level, SampleCode bottom_level, MathHost& math_host);

}  // namespace zrt
