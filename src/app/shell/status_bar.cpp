#include "shell/status_bar.h"

#include <QLabel>
#include <QSizeGrip>
#include <algorithm>

#include "resources/fonts.h"

namespace zrt::app {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusBar"));
  setAutoFillBackground(true);
  setFont(stock_variable_font());
  for (auto*& part : parts_) {
    part = new QLabel(this);
    part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    part->setContentsMargins(2, 0, 2, 0);
  }
  grip_ = new QSizeGrip(this);
}

void StatusBar::set_parts(int w) {
  const int rights[3] = {w - 250, w - 100, w};
  int left = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    parts_[i]->setGeometry(left, 0, std::max(0, rights[i] - left), height());
    left = rights[i];
  }
  grip_->setGeometry(w - 14, height() - 14, 14, 14);
  grip_->raise();
}

}  // namespace zrt::app
