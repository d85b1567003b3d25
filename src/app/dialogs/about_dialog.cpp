#include "dialogs/about_dialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/window_caption.h"
#include "resources/images.h"
#include "zrt_version.h"

namespace zrt::app {

void show_about_dialog(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("DLG_VERSION"));
  set_dialog_caption(&dialog, QStringLiteral("Version"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* banner = new QLabel(&dialog);
  banner->setPixmap(about_banner());
  banner->setAlignment(Qt::AlignCenter);
  layout->addWidget(banner);
  for (const char* text : {"ZRT770 ARBITRARY WAVEFORM DATA", "Version " ZRT_VERSION,
                           "Copyright (C) the instrument's maker. All rights reserved."}) {
    auto* label = new QLabel(QString::fromLatin1(text), &dialog);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  auto* web = new QPushButton(QString::fromLatin1(kMakerWebAddress), &dialog);
  web->setObjectName(QStringLiteral("web"));
  web->setFlat(true);
  web->setAutoDefault(false);
  layout->addWidget(web);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignCenter);
  QObject::connect(web, &QPushButton::clicked, &dialog,
                   [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerWebAddress))); });
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.exec();
}

}  // namespace zrt::app
