#include "editor/zoom_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

#include "document/command_ids.h"
#include "editor/canvas.h"
#include "editor/mapping.h"
#include "editor/overview.h"
#include "editor/zoom_scroll.h"

namespace zrt::app {
namespace {

constexpr int kBarThickness = 20;

ScrollAction scroll_action(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollAction::LineBack;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollAction::LineForward;
    case QAbstractSlider::SliderPageStepSub: return ScrollAction::PageBack;
    case QAbstractSlider::SliderPageStepAdd: return ScrollAction::PageForward;
    case QAbstractSlider::SliderMove: return ScrollAction::ThumbTrack;
    default: return ScrollAction::Other;
  }
}

// A bar over 0 ... `extent` with a thumb of `page`: the thumb's position runs
// 0 ... extent - page + 1.
void set_bar(QScrollBar* bar, int extent, const ScrollBarValues& values) {
  const QSignalBlocker block(bar);
  bar->setRange(0, std::max(extent - values.page + 1, 0));
  bar->setPageStep(std::max(values.page, 1));
  bar->setSingleStep(1);
  bar->setSliderPosition(values.position);
  bar->setValue(values.position);
}

}  // namespace

ZoomWindow::ZoomWindow(AppState& state, ZoomWindowHooks hooks, QWidget* parent)
    : QWidget(parent),
      state_(state),
      hooks_(std::move(hooks)),
      canvas_(new Canvas(state, hooks_, this)),
      hbar_(new QScrollBar(Qt::Horizontal, this)),
      vbar_(new QScrollBar(Qt::Vertical, this)) {
  setWindowTitle(QStringLiteral("ZOOM WINDOW"));
  hbar_->setRange(0, 1000);
  vbar_->setRange(0, 2000);
  hbar_->setValue(500);
  hbar_->hide();
  vbar_->hide();
  // The keys scroll the canvas; a click on it gives the zoom window the focus.
  setFocusPolicy(Qt::StrongFocus);
  hbar_->setFocusPolicy(Qt::NoFocus);
  vbar_->setFocusPolicy(Qt::NoFocus);
  connect(hbar_, &QScrollBar::actionTriggered, this, &ZoomWindow::horizontal_action);
  connect(vbar_, &QScrollBar::actionTriggered, this, &ZoomWindow::vertical_action);
  connect(hbar_, &QScrollBar::sliderReleased, this,
          [this] { after_scroll(horizontal_scroll(state_.doc.view, ScrollAction::ThumbReleased)); });
  connect(vbar_, &QScrollBar::sliderReleased, this,
          [this] { after_scroll(vertical_scroll(state_.doc.view, ScrollAction::ThumbReleased)); });
  lay_out();
}

void ZoomWindow::update_scroll_bars() {
  const ScrollBarValues h = zrt::horizontal_bar(state_.doc.view);
  const ScrollBarValues v = zrt::vertical_bar(state_.doc.view);
  set_bar(hbar_, 1000, h);
  set_bar(vbar_, 2000, v);
  hbar_->setVisible(h.visible);
  vbar_->setVisible(v.visible);
  lay_out();
}

void ZoomWindow::lay_out() {
  const int bar_w = vbar_->isVisibleTo(this) ? kBarThickness : 0;
  const int bar_h = hbar_->isVisibleTo(this) ? kBarThickness : 0;
  const int w = std::max(width() - bar_w, 0);
  const int h = std::max(height() - bar_h, 0);
  canvas_->setGeometry(0, 0, w, h);
  hbar_->setGeometry(0, h, w, kBarThickness);
  vbar_->setGeometry(w, 0, kBarThickness, h);
}

void ZoomWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  lay_out();
}

void ZoomWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  canvas_->update_zoom_clip();
}

void ZoomWindow::horizontal_action(int action) {
  const bool changed = horizontal_scroll(state_.doc.view, scroll_action(action), hbar_->sliderPosition());
  // The bar shows the view's position, not the one the slider computed itself.
  hbar_->setSliderPosition(zrt::horizontal_bar(state_.doc.view).position);
  after_scroll(changed);
}

void ZoomWindow::vertical_action(int action) {
  const bool changed = vertical_scroll(state_.doc.view, scroll_action(action), vbar_->sliderPosition());
  vbar_->setSliderPosition(zrt::vertical_bar(state_.doc.view).position);
  after_scroll(changed);
}

void ZoomWindow::after_scroll(bool changed) {
  if (!changed) return;
  record_zoom_marker(state_.doc.view);
  if (hooks_.repaint_document) hooks_.repaint_document();
  canvas_->repaint_all();
  if (hooks_.repaint_overview) hooks_.repaint_overview();
}

void ZoomWindow::scroll_to_end(bool vertical, bool end) {
  // As dragging the thumb to the end of its bar and letting it go.
  QScrollBar* bar = vertical ? vbar_ : hbar_;
  const int thumb = end ? bar->maximum() : bar->minimum();
  ViewState& view = state_.doc.view;
  const auto scroll = vertical ? vertical_scroll : horizontal_scroll;
  const bool changed = scroll(view, ScrollAction::ThumbTrack, thumb);
  scroll(view, ScrollAction::ThumbReleased, 0);
  bar->setSliderPosition(vertical ? zrt::vertical_bar(view).position : zrt::horizontal_bar(view).position);
  after_scroll(changed);
}

void ZoomWindow::zoom_at(bool vertical, bool in, QPoint canvas_position) {
  if (!hooks_.send_command) return;
  const ViewState before = state_.doc.view;
  const int index = index_at_column(before, canvas_position.x(), view_offset(before));
  const int code = code_at_row(before, canvas_position.y());
  // The menu's zoom command, through the frame as a menu choice goes.
  hooks_.send_command(vertical ? (in ? cmd::VZoomIn : cmd::VZoomOut) : (in ? cmd::HZoomIn : cmd::HZoomOut));
  ViewState& view = state_.doc.view;
  if (vertical ? view.v_zoom_level == before.v_zoom_level : view.h_zoom_level == before.h_zoom_level) return;
  if (vertical) {
    view.v_scroll = scroll_keeping_code(view, code, canvas_position.y());
  } else {
    view.h_scroll = scroll_keeping_index(view, index, canvas_position.x());
  }
  update_scroll_bars();
  after_scroll(true);
}

void ZoomWindow::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (state_.transfer_busy) return;
  const QPoint delta = event->angleDelta();
  wheel_rest_ += delta.y() != 0 ? delta.y() : delta.x();
  const int notches = wheel_rest_ / QWheelEvent::DefaultDeltasPerStep;
  wheel_rest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches == 0) return;
  const bool vertical = event->modifiers().testFlag(Qt::ShiftModifier);
  if (event->modifiers().testFlag(Qt::ControlModifier)) {
    const QPoint at = canvas_->mapFrom(this, event->position().toPoint());
    for (int i = 0; i < std::abs(notches); ++i) zoom_at(vertical, notches > 0, at);
    return;
  }
  // Away from the user (a positive delta) scrolls back: left, or up.
  const auto action = notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
  QScrollBar* bar = vertical ? vbar_ : hbar_;
  for (int i = 0; i < std::abs(notches) * QApplication::wheelScrollLines(); ++i) bar->triggerAction(action);
}

void ZoomWindow::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  QScrollBar* paged = shift ? vbar_ : hbar_;
  const auto act = [&](QScrollBar* bar, QAbstractSlider::SliderAction action) {
    if (!state_.transfer_busy) bar->triggerAction(action);
  };
  switch (event->key()) {
    case Qt::Key_Left: act(hbar_, QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: act(hbar_, QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Up: act(vbar_, QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: act(vbar_, QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: act(paged, QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: act(paged, QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home:
    case Qt::Key_End:
      if (!state_.transfer_busy) scroll_to_end(shift, event->key() == Qt::Key_End);
      break;
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void ZoomWindow::cancel_drag() { canvas_->cancel_drag(); }
void ZoomWindow::mark_all_selected() { canvas_->mark_all_selected(); }
void ZoomWindow::release_confinement() { canvas_->release_confinement(); }
QWidget* ZoomWindow::canvas() const { return canvas_; }
bool ZoomWindow::confined() const { return canvas_->confined(); }
void ZoomWindow::repaint_canvas() { canvas_->repaint_all(); }
void ZoomWindow::update_zoom_clip() { canvas_->update_zoom_clip(); }

}  // namespace zrt::app
