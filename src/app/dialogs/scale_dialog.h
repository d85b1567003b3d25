#pragma once
// The SELECT SCALE dialog: shows the defaults and applies the core's rules on OK.
#include <QWidget>

#include "document/app_state.h"
#include "document/scale_dialog.h"

namespace zrt::app {

/// Modal; true when confirmed (the defaults are then set by the core rules).
/// The fields are named "field101" and "field104", the buttons "ok" and "cancel".
bool show_scale_dialog(QWidget* parent, AppState& state);
/// The same dialog opened with `opening` instead of the defaults' texts
/// (Data Import of a file that implies its scale).
bool show_scale_dialog(QWidget* parent, AppState& state, const ScaleFieldTexts& opening);

}  // namespace zrt::app
