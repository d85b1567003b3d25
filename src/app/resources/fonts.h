#pragma once
// The small variable-pitch fonts of the status bar and the axis labels.
#include <QApplication>
#include <QFont>

namespace zrt::app {

/// The application font at 10 pixels: the cursor readout fits its 150-pixel
/// status part.
inline QFont stock_variable_font() {
  QFont font = QApplication::font();
  font.setPixelSize(10);
  return font;
}

/// Room for one axis label, in pixels: from its left end (or top) to the
/// canvas or the window edge, less one clear column (or row).
struct LabelRoom {
  int vertical_width = 0;     // a vertical label, left of the canvas
  int horizontal_width = 0;   // the right-most horizontal label, to the window's right edge
  int horizontal_height = 0;  // a horizontal label, above the canvas
};

/// The room the document window's layout leaves its labels.
LabelRoom axis_label_room();

/// The font of the axis labels: the application's face at 10 pixels when the
/// widest label text of both scale modes fits `room`, else a condensed face,
/// else the same at smaller sizes (the smallest candidate when none fits).
QFont axis_label_font(const LabelRoom& room = axis_label_room());

/// Whether `text` drawn in `font` (its left end at 0) keeps within `width`
/// pixels: its advance and its ink both end before.
bool label_fits(const QFont& font, const QString& text, int width);

}  // namespace zrt::app
