#pragma once
// The Math commands, the executor of the pending operation, Resize and the
// standard-waveform insertion.
#include <optional>
#include <string>

#include "document/app_state.h"

namespace zrt {

/// The caller's side of the executor: Resize asks for its two field texts.
struct MathHost {
  struct ResizeTexts {
    std::string x = "100";
    std::string y = "100";
  };
  /// nullopt for CANCEL.
  virtual std::optional<ResizeTexts> ask_resize() = 0;
  virtual ~MathHost() = default;
};

/// The Resize dialog's field rule: unsigned integer, 1000 or more -> 999,
/// 0 or no number -> 1.
int read_resize_field(const std::string& text);

/// Deferred commands (33 ... 45 except 42, 46 excluded; 51 insertion).
bool is_deferred_math_command(int id);

/// Records `id` as the pending operation; edit tool := Select; resets the
/// drag state. (For 34, 36, 38 and 51 the caller shows the standard waveform
/// dialog first and calls this only when it was confirmed.)
void choose_math_command(AppState& state, int id);

/// Resize (46): pending := 46 and the executor runs at once (the host's
/// dialog answers; CANCEL still counts as a run: saved := 0).
void run_resize_command(AppState& state, MathHost& host);

/// Runs the pending operation on the current selection, if any. Returns
/// whether an operation ran.
bool execute_pending_math(AppState& state, MathHost& host);

/// Resize with the two limited percentages (values outside 1 ... 999 are
/// limited first). Uses the standard waveform buffer as scratch and leaves
/// the resized data there; takes the undo snapshot.
void resize_waveform(AppState& state, int x_percent, int y_percent);

}  // namespace zrt
