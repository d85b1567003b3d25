#include "editor/view_window.h"

#include <QPaintEvent>
#include <QPainter>

namespace zrt::app {

namespace {
const QColor kGridColour(0, 128, 255);
}

ViewWindow::ViewWindow(AppState& state, QWidget* parent) : QFrame(parent), state_(state) {
  setObjectName(QStringLiteral("VIEW WINDOW"));
  setWindowTitle(QStringLiteral("VIEW WINDOW"));
  setFrameStyle(QFrame::Box | QFrame::Plain);  // the thin border
  setLineWidth(1);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));  // light grey class brush
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
}

void ViewWindow::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const QRect c = contentsRect();
  auto& view = state_.doc.view;
  view.overview_width = c.width();
  view.overview_height = c.height();
  view.overview_half_height = c.height() / 2;
  record_zoom_marker(view);
}

void ViewWindow::repaint_strip(int x0, int x1) {
  const QRect c = contentsRect();
  repaint(QRect(c.left() + x0, c.top(), x1 - x0 + 1, c.height()));
}

void ViewWindow::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // border
  QPainter g(this);
  g.setClipRect(contentsRect() & event->rect());
  g.translate(contentsRect().topLeft());
  const ViewState& view = state_.doc.view;
  const int ow = view.overview_width;
  const int oh = view.overview_height;

  const Rect m = overview_marker(view);
  // A white rectangle with a white 1-pixel outline: right and bottom exclusive.
  g.fillRect(m.left, m.top, m.right - m.left, m.bottom - m.top, Qt::white);

  const auto grid = overview_grid(ow, oh);
  g.setPen(QPen(kGridColour, 1));
  for (int y : grid.rows) g.drawLine(0, y, ow, y);
  for (int x : grid.columns) g.drawLine(x, 0, x, oh);
  g.setPen(QPen(kGridColour, 2));
  g.drawLine(0, grid.centre_row, ow, grid.centre_row);
  g.drawLine(grid.centre_column, 0, grid.centre_column, oh);

  // Only the part of the trace that the repainted columns can show: a strip
  // repaint while drawing then scans a few blocks, not the whole buffer.
  const QRect dirty = event->rect().translated(-contentsRect().topLeft());
  overview_trace(state_.doc, ow, view.overview_half_height, trace_, dirty.left(), dirty.right());
  if (trace_.count > 1) {
    g.setPen(QPen(Qt::black, 1));
    QPoint points[std::tuple_size_v<decltype(trace_.points)>];
    for (int i = 0; i < trace_.count; ++i)
      points[i] = QPoint(trace_.points[static_cast<std::size_t>(i)].x, trace_.points[static_cast<std::size_t>(i)].y);
    g.drawPolyline(points, trace_.count);
  }
}

}  // namespace zrt::app
