#include "editor/document_window.h"

#include <QCloseEvent>
#include <QPainter>

#include "editor/axis_labels.h"
#include "editor/overview.h"
#include "editor/view_window.h"
#include "resources/fonts.h"

namespace zrt::app {

QColor DocumentWindow::margin_colour() { return {200, 200, 200}; }

DocumentWindow::DocumentWindow(AppState& state, DocumentWindowHooks hooks, QWidget* parent)
    : QWidget(parent), state_(state), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("DocumentWindow"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(axis_label_font());
  zoom_ = new ZoomWindow(state_, hooks_.zoom, this);
  zoom_->setObjectName(QStringLiteral("ZOOM WINDOW"));
  zoom_->setGeometry(0, 200, 300, 100);
  view_ = new ViewWindow(state_, this);
  view_->setGeometry(0, 0, 100, 100);
  view_->setVisible(state_.view_window_visible);
  setFocusProxy(zoom_);  // the keys scroll the zoom window
  lay_out_panes();
}

DocumentWindow::~DocumentWindow() {
  state_.editor.drag_state = DragState::Idle;
  zoom_->release_confinement();
  if (hooks_.destroyed) hooks_.destroyed();
}

void DocumentWindow::lay_out_panes() {
  lay_out_zoom_window();
  view_->setGeometry(layout_.view.x, layout_.view.y, layout_.view.width, layout_.view.height);
  update();
}

void DocumentWindow::lay_out_zoom_window() {
  layout_ = lay_out_document(width(), height(), state_.view_window_visible, state_.doc.view);
  zoom_->setGeometry(layout_.zoom.x, layout_.zoom.y, layout_.zoom.width, layout_.zoom.height);
  update_zoom_clip();
}

void DocumentWindow::repaint_all() {
  update();
  zoom_->update();
  zoom_->canvas()->update();
  view_->update();
}

void DocumentWindow::follow_view() {
  record_zoom_marker(state_.doc.view);
  zoom_->update_scroll_bars();
  lay_out_zoom_window();
  repaint_all();
}

void DocumentWindow::update_zoom_clip() { zoom_->update_zoom_clip(); }

void DocumentWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  lay_out_panes();
}

void DocumentWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  update_zoom_clip();
}

void DocumentWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    update_zoom_clip();
    repaint_all();
  }
}

void DocumentWindow::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QColor colour = margin_colour();
  const QRect client = rect();
  const QRect z = zoom_->geometry();
  const int view_top = view_->isVisible() ? view_->geometry().top() : client.bottom() + 1;
  // The four margins around the zoom window, down to the view window.
  g.fillRect(QRect(QPoint(0, 0), QPoint(client.right(), z.top() - 1)), colour);
  g.fillRect(QRect(QPoint(0, z.bottom() + 1), QPoint(client.right(), view_top - 1)), colour);
  g.fillRect(QRect(QPoint(0, 0), QPoint(z.left() - 1, view_top - 1)), colour);
  g.fillRect(QRect(QPoint(z.right() + 1, 0), QPoint(client.right(), view_top - 1)), colour);

  g.setPen(Qt::black);
  g.setBackground(colour);
  const QFontMetrics fm(g.font());
  const auto h_texts = horizontal_label_texts(state_.doc.view, state_.x_scale, state_.doc.sampling_frequency);
  for (int i = 0; i < 6; ++i) {
    const QString text = QString::fromStdString(h_texts[static_cast<std::size_t>(i)]);
    g.drawText(horizontal_label_x(layout_.column_step, i), kHorizontalLabelTop + fm.ascent(), text);
  }
  const auto v_texts = vertical_label_texts(state_.doc.view, state_.y_scale, state_.doc.amplitude_range);
  for (int i = 0; i <= 10; ++i) {
    const QString text = QString::fromStdString(v_texts[static_cast<std::size_t>(i)]);
    g.drawText(kVerticalLabelLeft, vertical_label_y(layout_.row_step, i) + fm.ascent(), text);
  }
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
  if (closing_ || !hooks_.close_requested || hooks_.close_requested()) {
    event->accept();
    return;
  }
  event->ignore();
}

}  // namespace zrt::app
