#pragma once
// The small variable-pitch font of the axis labels and the status bar: the
// application font at 10 pixels, so that the labels fit their 45-pixel margin
// and the cursor readout its 150-pixel status part.
#include <QApplication>
#include <QFont>

namespace zrt::app {

inline QFont stock_variable_font() {
  QFont font = QApplication::font();
  font.setPixelSize(10);
  return font;
}

}  // namespace zrt::app
