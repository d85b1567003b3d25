#include "editor/canvas_writer.h"

#include <QPainter>

#include "document/document.h"

namespace zrt::app {

void CanvasWriter::write_geometry(QSize size) {
  ViewState& v = state_.doc.view;
  v.canvas_width = size.width();
  v.canvas_half_height = size.height() / 2;
  v.canvas_even_height = size.height() / 2 * 2;
}

void CanvasWriter::write_zoom_clip(QPoint origin) {
  ViewState& v = state_.doc.view;
  v.zoom_clip = {origin.x(), origin.y(), origin.x() + v.canvas_width, origin.y() + v.canvas_even_height};
}

PendingWrite CanvasWriter::write_pending_edit() { return apply_pending_write(state_); }

void CanvasWriter::end_drag() { reset_drag_state(state_.editor); }

QRect CanvasWriter::invert_overlay(QImage& image, const InvertFigure& figure) {
  QPainter p(&image);
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  if (figure.kind == InvertFigure::Kind::Line) {
    // A line of no length covers no pixel, as the rubber band's first erase expects.
    if (figure.a == figure.b) return {};
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(figure.a.x, figure.a.y, figure.b.x, figure.b.y);
    return QRect(QPoint(figure.a.x, figure.a.y), QPoint(figure.b.x, figure.b.y)).normalized().adjusted(-1, -1, 1, 1);
  }
  if (figure.kind == InvertFigure::Kind::Rect) {
    const InvertArea r = invert_area(figure.a, figure.b);
    const QRect area = r.left == r.right ? QRect(r.left, r.top, 1, r.bottom - r.top)
                                         : QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!area.isEmpty()) p.fillRect(area, Qt::white);
    return area.isEmpty() ? QRect() : area;
  }
  return {};
}

}  // namespace zrt::app
