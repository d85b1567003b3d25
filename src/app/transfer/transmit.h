#pragma once
// The Transmit command: RS-232C dialog, progress window, the exchange over a
// real serial port, and the final message.
#include <QWidget>

#include "document/app_state.h"

namespace zrt::app {

/// Runs the whole Transmit command from the frame's command handler.
void run_transmit(QWidget* frame, AppState& state);

}  // namespace zrt::app
