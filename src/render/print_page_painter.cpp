#include "print_page_painter.h"

#include <QBuffer>
#include <QPdfWriter>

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

std::optional<QByteArray> print_page_pdf(const QPageLayout& layout, int resolution, int physical_width,
                                         const Document& doc) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setTitle(QString::fromLatin1(kPrintJobName));
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer)) return std::nullopt;
    draw_print_page(painter, physical_width, doc);
    if (!painter.end()) return std::nullopt;
  }
  if (bytes.isEmpty()) return std::nullopt;
  return bytes;
}

}  // namespace zrt
