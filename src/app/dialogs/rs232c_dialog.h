#pragma once
// The RS-232C dialog: port, baud rate and data length over the core's rules.
#include <QWidget>
#include <optional>

#include "transfer/settings.h"

namespace zrt::app {

/// Modal, opened with `opening`; the list positions and the Data Length
/// text on OK (the caller stores them through confirm_rs232c_dialog),
/// nullopt for CANCEL.
std::optional<Rs232cDialogOpening> show_rs232c_dialog(QWidget* parent, const Rs232cDialogOpening& opening);

}  // namespace zrt::app
