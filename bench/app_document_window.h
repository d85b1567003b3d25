#pragma once
// The Qt benchmarks' document window at 1920 x 1080 and their mouse.
#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "editor/document_window.h"
#include "editor/view_window.h"
#include "editor/zoom_window.h"

// A mouse event sent straight to `target`; a move holds the left button.
inline void send_mouse(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button) {
  QMouseEvent event(type, QPointF(p), QPointF(target->mapToGlobal(p)), button,
                    type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(button),
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A real document window, shown at 1920 x 1080, whose zoom window repaints
// the strips of its own view window as the editor's does.
struct ShownDocumentWindow {
  std::unique_ptr<zrt::app::DocumentWindow> window;

  explicit ShownDocumentWindow(zrt::AppState& state) {
    zrt::app::DocumentWindowHooks hooks;
    hooks.zoom.repaint_overview_strip = [this](int x0, int x1) { window->view_window()->repaint_strip(x0, x1); };
    hooks.zoom.repaint_overview = [this] { window->view_window()->repaint(); };
    window = std::make_unique<zrt::app::DocumentWindow>(state, hooks);
    window->resize(1920, 1080);
    window->show();
    QApplication::processEvents();
  }
  ShownDocumentWindow(const ShownDocumentWindow&) = delete;
  ShownDocumentWindow& operator=(const ShownDocumentWindow&) = delete;

  QWidget* canvas() const { return window->zoom_window()->canvas(); }
};
