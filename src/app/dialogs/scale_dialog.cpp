#include "dialogs/scale_dialog.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "dialogs/ok_cancel.h"
#include "dialogs/window_caption.h"
#include "document/scale_dialog.h"

namespace zrt::app {

std::optional<ScaleFieldTexts> show_scale_dialog(QWidget* parent, const ScaleFieldTexts& opening) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("DLG_INIT"));
  set_dialog_caption(&dialog, QStringLiteral("SELECT SCALE"));

  auto* sampling = new QLineEdit(QString::fromStdString(opening.sampling), &dialog);
  sampling->setObjectName(QStringLiteral("field101"));
  sampling->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), sampling));
  auto* amplitude = new QLineEdit(QString::fromStdString(opening.amplitude), &dialog);
  amplitude->setObjectName(QStringLiteral("field104"));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Sampling"), &dialog), 0, 0);
  grid->addWidget(sampling, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("[Hz]"), &dialog), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Ampl Rang"), &dialog), 1, 0);
  grid->addWidget(amplitude, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("[V]"), &dialog), 1, 2);

  const OkCancelButtons ok_cancel = add_ok_cancel(&dialog);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_cancel.ok);
  buttons->addWidget(ok_cancel.cancel);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ScaleFieldTexts{sampling->text().toStdString(), amplitude->text().toStdString()};
}

}  // namespace zrt::app
