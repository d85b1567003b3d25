#include "editor/zoom_window.h"

namespace zrt::app {

// Placeholder until the canvas is built: a black area with no tools.
ZoomWindow::ZoomWindow(AppState& state, ZoomWindowHooks hooks, QWidget* parent)
    : QWidget(parent), state_(state), hooks_(std::move(hooks)), canvas_(new QWidget(this)) {}
void ZoomWindow::update_scroll_bars() {}
void ZoomWindow::reset_drag_state() { state_.editor.edit_state = 0; state_.editor.clip_toggle = 0; }
void ZoomWindow::cancel_drag() {}
void ZoomWindow::mark_all_selected() {}
void ZoomWindow::release_confinement() {}
QWidget* ZoomWindow::canvas() const { return canvas_; }

}  // namespace zrt::app
