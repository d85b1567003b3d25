#pragma once
// The SELECT SCALE dialog: shows the defaults' texts and returns the texts
// confirmed; the command applies them through the core's rule.
#include <QWidget>
#include <optional>

#include "document/scale_dialog.h"

namespace zrt::app {

/// Modal, opened with `opening`; the two texts on OK, nullopt for CANCEL.
/// The fields are named "field101" and "field104", the buttons "ok" and "cancel".
std::optional<ScaleFieldTexts> show_scale_dialog(QWidget* parent, const ScaleFieldTexts& opening);

}  // namespace zrt::app
