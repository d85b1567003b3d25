#pragma once
// The RS-232C dialog: port, baud rate and data length over the core's rules.
#include <QWidget>

#include "document/app_state.h"

namespace zrt::app {

/// Modal; on OK the port index, baud-rate index and data length are stored
/// (the core's confirm rule) and true is returned.
bool show_rs232c_dialog(QWidget* parent, AppState& state);

}  // namespace zrt::app
