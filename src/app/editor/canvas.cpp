#include "editor/canvas.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <algorithm>

#include "document/command_ids.h"
#include "document/document.h"
#include "editor/mapping.h"
#include "editor/zoom_scroll.h"
#include "shell/command_actions.h"
#include "shell/menu_model.h"

namespace zrt::app {

QCursor make_pen_cursor() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::black);
  // Tip at (0, 0), body running down to the right, about 23 pixels long.
  const QPolygon pen({{0, 0}, {6, 2}, {19, 15}, {15, 19}, {2, 6}});
  p.drawPolygon(pen);
  p.drawLine(4, 4, 17, 17);
  p.end();
  return QCursor(QPixmap::fromImage(image), 0, 0);
}

Canvas::Canvas(AppState& state, ZoomWindowHooks& hooks, QWidget* parent)
    : QWidget(parent), state_(state), hooks_(hooks), writer_(state) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setCursor(make_pen_cursor());
}

Point Canvas::canvas_point(const QMouseEvent* event) const {
  const QPoint pos = event->position().toPoint();
  // While confined the cursor may not leave (0, 0)-(w, e); otherwise a
  // position grabbed outside the widget is pulled back to its edge rather
  // than wrapped into a huge column.
  const ViewState& v = state_.doc.view;
  const int right = confined_ ? v.canvas_width - 1 : width() - 1;
  const int bottom = confined_ ? v.canvas_even_height - 1 : height() - 1;
  return {std::clamp(pos.x(), 0, std::max(right, 0)), std::clamp(pos.y(), 0, std::max(bottom, 0))};
}

void Canvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  writer_.write_geometry(size());
  image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  image_.fill(Qt::black);
  update_zoom_clip();
}

void Canvas::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  update_zoom_clip();
}

void Canvas::update_zoom_clip() { writer_.write_zoom_clip(mapToGlobal(QPoint(0, 0))); }

void Canvas::paint_layers(const QRect& area) {
  const ViewState& v = state_.doc.view;
  const int w = v.canvas_width;
  const int e = v.canvas_even_height;

  QPainter p(&image_);
  p.setClipRect(area);
  p.fillRect(area, Qt::black);

  p.setPen(QPen(QColor(0, 128, 128), 2));
  const CanvasGrid grid = canvas_grid(v);
  for (std::size_t i = 0; i < grid.rows.size(); ++i) {
    p.drawLine(0, grid.rows[i], w, grid.rows[i]);
    p.drawLine(grid.columns[i], 0, grid.columns[i], e);
  }

  p.setPen(QPen(QColor(7, 255, 7), 1));
  const int axis_x = axis_column(v);
  p.drawLine(axis_x, 0, axis_x, height());
  const int axis_y = row_of_code(v, 0);
  p.drawLine(w, axis_y, 0, axis_y);

  build_trace(state_.doc, trace_, area.left() - 2, area.right() + 2);
  if (trace_.empty()) return;
  polyline_.clear();
  for (const TracePoint& t : trace_) polyline_.emplace_back(t.x, t.y);
  p.setPen(QPen(QColor(255, 255, 0), 1));
  p.drawPolyline(polyline_.data(), static_cast<int>(polyline_.size()));
}

void Canvas::write_pending() {
  const PendingWrite written = writer_.write_pending_edit();
  if (written.reached_end) needs_full_ = true;
  if (written.line_written) overview_due_ = true;
}

void Canvas::render(const QRect& area) { paint_layers(area & image_.rect()); }

void Canvas::paint_now(const QRect& area) {
  if (isVisible()) {
    repaint(area);
  } else {
    render(area);
  }
}

void Canvas::paintEvent(QPaintEvent* event) {
  // Only reads: the pending line or stroke segment was written by the
  // strip repaint or whole repaint that the mouse handler asked for.
  const QRect area = event->rect();
  if (!blit_only_) render(area);
  QPainter p(this);
  p.drawImage(area.topLeft(), image_, area);
}

void Canvas::blit(const QRect& area) {
  if (!isVisible()) return;
  blit_only_ = true;
  repaint(area);
  blit_only_ = false;
}

void Canvas::repaint_all() {
  write_pending();
  needs_full_ = false;
  paint_now(rect());
  if (overview_due_) {
    overview_due_ = false;
    if (hooks_.repaint_overview) hooks_.repaint_overview();
  }
}

void Canvas::strip_repaint(int a, int b) {
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  write_pending();
  if (needs_full_) {
    // The write reached the end of the waveform: everything moves.
    needs_full_ = false;
    overview_due_ = false;
    paint_now(rect());
    if (hooks_.repaint_overview) hooks_.repaint_overview();
    return;
  }
  paint_now(QRect(lo - 25, 0, hi - lo + 51, height()));
  if (overview_due_) {
    overview_due_ = false;
    if (hooks_.repaint_overview) hooks_.repaint_overview();
  }
  overview_strip(lo, hi);
}

void Canvas::overview_strip(int lo, int hi) {
  if (!hooks_.repaint_overview_strip) return;
  const ViewState& v = state_.doc.view;
  const Rect& marker = v.zoom_marker;
  if (v.h_zoom_level > 2) {
    hooks_.repaint_overview_strip(marker.left - 5, marker.right + 5);
  } else {
    const int z = horizontal_zoom_factor(v.h_zoom_level);
    hooks_.repaint_overview_strip(marker.left + lo / z - 2, marker.left + (hi * 12 / 10) / z + 2);
  }
}

void Canvas::invert(const InvertFigure& figure) {
  const QRect area = CanvasWriter::invert_overlay(image_, figure);
  if (!area.isEmpty()) blit(area);
}

void Canvas::cancel_drag() {
  const EditorState& ed = state_.editor;
  confined_ = false;
  if (ed.drag_state == DragState::LineRubber) strip_repaint(ed.anchor.x, ed.current.x);
  if (ed.drag_state == DragState::SelectRubber) invert({InvertFigure::Kind::Rect, ed.anchor, ed.rubber});
  repaint_all();
  writer_.end_drag();
}

void Canvas::mark_all_selected() {
  repaint_all();
  const ViewState& v = state_.doc.view;
  invert({InvertFigure::Kind::Rect, {0, 0}, {v.canvas_width - 1, v.canvas_even_height}});
}

void Canvas::after_write_check(bool check_growth) {
  if (check_growth && state_.undo_last_index < state_.doc.last_index) {
    repaint_all();
    if (hooks_.repaint_overview) hooks_.repaint_overview();
  }
}

void Canvas::carry_out(const MouseEffects& fx, QPoint global) {
  if (fx.confine) confined_ = true;
  if (fx.release) confined_ = false;
  if (fx.repaint_all_first) repaint_all();
  invert(fx.erase);
  invert(fx.draw);
  if (fx.strip) strip_repaint(fx.strip_a, fx.strip_b);
  after_write_check(fx.check_growth);
  if (fx.repaint_all) {
    repaint_all();
    if (hooks_.repaint_overview) hooks_.repaint_overview();
  }
  if (fx.execute_math && hooks_.execute_pending_math) hooks_.execute_pending_math();
  if (fx.open_menu) open_context_menu(global);
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
  const Point p = canvas_point(event);
  if (hooks_.show_readout) hooks_.show_readout(QString::fromStdString(cursor_readout(state_, p.x, p.y)));
  carry_out(on_mouse_move(state_, p), event->globalPosition().toPoint());
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  if (state_.transfer_busy) {
    QWidget::mousePressEvent(event);
    return;
  }
  const Point p = canvas_point(event);
  if (event->button() == Qt::LeftButton) {
    carry_out(on_left_press(state_, p), event->globalPosition().toPoint());
  } else if (event->button() == Qt::RightButton) {
    carry_out(on_right_press(state_, p), event->globalPosition().toPoint());
  } else {
    QWidget::mousePressEvent(event);
  }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  if (state_.transfer_busy || event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  carry_out(on_left_release(state_), event->globalPosition().toPoint());
}

void Canvas::open_context_menu(QPoint global) {
  QMenu menu(this);
  std::map<RadioGroup, QActionGroup*> groups;
  std::map<int, QAction*> actions;
  for (const MenuEntry& entry : context_menu()) {
    if (entry.kind == MenuEntry::Kind::Separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = make_command_action(*find_command(entry.id), Door::ContextMenu, &menu, groups);
    menu.addAction(action);
    actions[entry.id] = action;
  }
  update_command_actions(actions, Door::ContextMenu, state_, state_.document_open);
  const QAction* chosen = menu.exec(global);
  if (chosen != nullptr && hooks_.send_command) hooks_.send_command(chosen->data().toInt());
}

}  // namespace zrt::app
