#pragma once
// The OK / CANCEL pair every editing dialog ends with.
#include <QDialog>
#include <QPushButton>

namespace zrt::app {

struct OkCancelButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

/// "OK" (named "ok", the default button, accepts) and "CANCEL" (named
/// "cancel", rejects) as children of `dialog`; the caller places them.
/// Return and Enter press OK also while a drop-down list has the focus.
OkCancelButtons add_ok_cancel(QDialog* dialog);

}  // namespace zrt::app
