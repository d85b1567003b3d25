#include "dialogs/ok_cancel.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

namespace zrt::app {
namespace {

// Return and Enter confirm the dialog from a closed drop-down list too. Some
// platform themes (GNOME's) make them open the list, as Space does.
class ReturnConfirms : public QObject {
 public:
  ReturnConfirms(QDialog* dialog, QPushButton* ok) : QObject(dialog), dialog_(dialog), ok_(ok) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && event->type() == QEvent::Polish) watch_lists();
    if (event->type() != QEvent::KeyPress) return false;
    auto* list = qobject_cast<QComboBox*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool confirm_key = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (list == nullptr || list->isEditable() || !confirm_key || key->modifiers() != Qt::NoModifier) return false;
    if (ok_->isVisible() && ok_->isEnabled()) ok_->click();
    return true;
  }

 private:
  void watch_lists() {
    for (QComboBox* list : dialog_->findChildren<QComboBox*>()) list->installEventFilter(this);
  }

  QDialog* dialog_;
  QPushButton* ok_;
};

}  // namespace

OkCancelButtons add_ok_cancel(QDialog* dialog) {
  OkCancelButtons buttons{new QPushButton(QStringLiteral("OK"), dialog),
                          new QPushButton(QStringLiteral("CANCEL"), dialog)};
  buttons.ok->setObjectName(QStringLiteral("ok"));
  buttons.ok->setDefault(true);
  buttons.cancel->setObjectName(QStringLiteral("cancel"));
  QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  dialog->installEventFilter(new ReturnConfirms(dialog, buttons.ok));
  return buttons;
}

}  // namespace zrt::app
