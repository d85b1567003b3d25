#pragma once
// The Transmit command: RS-232C dialog, progress window, the exchange over a
// real serial port, and the final message.
#include <QWidget>
#include <memory>

#include "document/app_state.h"
#include "transfer/exchange.h"

namespace zrt::app {

/// The exchange's window side: the progress window, the event pump and
/// the message boxes, owned by `frame`.
std::unique_ptr<ExchangeUi> make_exchange_ui(QWidget* frame);

/// Runs the whole Transmit command from the frame's command handler (the
/// router runs it only with a document open).
void run_transmit(QWidget* frame, AppState& state);

}  // namespace zrt::app
