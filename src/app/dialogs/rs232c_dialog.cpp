#include "dialogs/rs232c_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "dialogs/ok_cancel.h"
#include "dialogs/window_caption.h"
#include "serial_port.h"
#include "transfer/settings.h"

namespace zrt::app {

std::optional<Rs232cDialogOpening> show_rs232c_dialog(QWidget* parent, const Rs232cDialogOpening& opening) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("DLG_RS232C"));
  set_dialog_caption(&dialog, QStringLiteral("RS-232C"));
  dialog.setFixedSize(267, 277);  // 157 x 173 dialog units

  auto label = [&dialog](const char* text, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), &dialog);
    l->setGeometry(20, y, 220, 20);
  };
  label("COM Port", 12);
  auto* ports = new QComboBox(&dialog);
  ports->setObjectName(QStringLiteral("ports"));
  ports->setGeometry(20, 34, 227, 26);
  // Each COM name stands for a device of this system: show which.
  const std::vector<PortMapping> mapping = list_port_mapping();
  for (std::size_t i = 0; i < kPortEntries.size(); ++i) {
    ports->addItem(QString::fromUtf8(kPortEntries[i].data(), static_cast<qsizetype>(kPortEntries[i].size())));
    const QString device = i < mapping.size() && !mapping[i].device.empty() ? QString::fromStdString(mapping[i].device)
                                                                            : QStringLiteral("(no device)");
    ports->setItemData(static_cast<int>(i), device, Qt::ToolTipRole);
  }
  ports->setCurrentIndex(opening.port_selection);
  auto* device_label = new QLabel(&dialog);
  device_label->setObjectName(QStringLiteral("device"));
  device_label->setGeometry(20, 62, 227, 18);
  auto show_device = [ports, device_label] {
    device_label->setText(ports->itemData(ports->currentIndex(), Qt::ToolTipRole).toString());
  };
  show_device();
  QObject::connect(ports, &QComboBox::currentIndexChanged, &dialog, show_device);

  label("Baud Rate", 88);
  auto* bauds = new QComboBox(&dialog);
  bauds->setObjectName(QStringLiteral("bauds"));
  bauds->setGeometry(20, 110, 227, 26);
  for (const auto& entry : kBaudEntries) {
    bauds->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
  }
  bauds->setCurrentIndex(opening.baud_selection);

  label("Data Length", 148);
  auto* length = new QLineEdit(QString::fromStdString(opening.data_length_text), &dialog);
  length->setObjectName(QStringLiteral("length"));
  length->setGeometry(20, 170, 227, 24);
  length->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), length));

  const OkCancelButtons buttons = add_ok_cancel(&dialog);
  buttons.ok->setGeometry(30, 225, 90, 28);
  buttons.cancel->setGeometry(147, 225, 90, 28);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Rs232cDialogOpening{ports->currentIndex(), bauds->currentIndex(), length->text().toStdString()};
}

}  // namespace zrt::app
