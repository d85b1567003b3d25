#include "dialogs/ok_cancel.h"

namespace zrt::app {

OkCancelButtons add_ok_cancel(QDialog* dialog) {
  OkCancelButtons buttons{new QPushButton(QStringLiteral("OK"), dialog),
                          new QPushButton(QStringLiteral("CANCEL"), dialog)};
  buttons.ok->setObjectName(QStringLiteral("ok"));
  buttons.ok->setDefault(true);
  buttons.cancel->setObjectName(QStringLiteral("cancel"));
  QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace zrt::app
