#include "print_page_painter.h"

#include "printing/print_page.h"

namespace zrt {

void draw_print_page(QPainter& painter, int physical_width, const Document& doc) {
  const auto page = page_geometry(physical_width);
  painter.setPen(QPen(QColor(kGridGrey, kGridGrey, kGridGrey), kGridPenWidth, Qt::DotLine));
  for (const auto& l : page_grid_lines(page)) painter.drawLine(l.from.x, l.from.y, l.to.x, l.to.y);
  painter.setPen(QPen(Qt::black, kWavePenWidth, Qt::SolidLine, Qt::RoundCap));
  for (const auto& l : page_waveform_strokes(page, doc)) {
    // A flat column (max = min) is a zero-length stroke: draw its dot.
    if (l.from == l.to)
      painter.drawPoint(l.from.x, l.from.y);
    else
      painter.drawLine(l.from.x, l.from.y, l.to.x, l.to.y);
  }
}

}  // namespace zrt
