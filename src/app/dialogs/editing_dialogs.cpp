#include "dialogs/editing_dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "dialogs/ok_cancel.h"
#include "dialogs/wave_dialog.h"
#include "dialogs/window_caption.h"

namespace zrt::app {

std::optional<WaveFieldTexts> show_wave_dialog(QWidget* parent, AppState& state) {
  WaveDialog dialog(state, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.texts();
}

std::optional<MathHost::ResizeTexts> show_resize_dialog(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("DLG_RESIZE"));
  set_dialog_caption(&dialog, QStringLiteral("Resize Data"));
  dialog.setFixedSize(240, 120);
  auto add_field = [&dialog](const char* label, const char* name, int y) {
    auto* text = new QLabel(QString::fromUtf8(label), &dialog);
    text->setGeometry(16, y, 90, 22);
    auto* edit = new QLineEdit(QStringLiteral("100"), &dialog);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setGeometry(110, y, 100, 22);
    edit->setAlignment(Qt::AlignRight);
    return edit;
  };
  QLineEdit* x = add_field("X Size [%]", "x", 14);
  QLineEdit* y = add_field("Y Size [%]", "y", 44);
  const OkCancelButtons buttons = add_ok_cancel(&dialog);
  buttons.ok->setGeometry(30, 82, 80, 26);
  buttons.cancel->setGeometry(130, 82, 80, 26);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return MathHost::ResizeTexts{x->text().toStdString(), y->text().toStdString()};
}

void show_set_start_point(QWidget* parent) {
  QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral(" Set Start Point. "), QMessageBox::Ok, parent);
  set_dialog_caption(&box, QString());
  box.exec();
}

}  // namespace zrt::app
