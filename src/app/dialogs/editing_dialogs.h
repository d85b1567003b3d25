#pragma once
// Dialogs of the editing commands. Each returns what the user confirmed; the
// caller applies it through the core.
#include <QWidget>
#include <optional>

#include "document/app_state.h"
#include "document/math_ops.h"
#include "synthesis/wave_dialog.h"

namespace zrt::app {

/// STANDARD WAVEFORM: the field texts on OK, nullopt for CANCEL. The fields
/// and the preview work on `state` while it is shown; the command confirms
/// the texts through the core (confirm_wave_dialog).
std::optional<WaveFieldTexts> show_wave_dialog(QWidget* parent, AppState& state);

/// Resize Data; nullopt for CANCEL.
std::optional<MathHost::ResizeTexts> show_resize_dialog(QWidget* parent);

/// The " Set Start Point. " message of Wave Forms.
void show_set_start_point(QWidget* parent);

}  // namespace zrt::app
