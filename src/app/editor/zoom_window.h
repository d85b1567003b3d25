#pragma once
// The zoom window: the editing canvas with its two scroll bars.
#include <QWidget>
#include <functional>

#include "document/app_state.h"

class QScrollBar;

namespace zrt::app {

class Canvas;

/// What the zoom window asks of its surroundings.
struct ZoomWindowHooks {
  std::function<void(int id)> send_command;          // context menu -> frame routing
  std::function<void(const QString&)> show_readout;  // status bar part 1
  // View window strip x0 ... x1 in overview pixels: the zoom window has
  // already mapped the canvas strip through the zoom marker.
  std::function<void(int x0, int x1)> repaint_overview_strip;
  std::function<void()> repaint_overview;      // whole view window, at once
  std::function<void()> repaint_document;      // axis labels (after scrolling)
  std::function<void()> execute_pending_math;  // after a Select completes
};

class ZoomWindow : public QWidget {
  Q_OBJECT
 public:
  ZoomWindow(AppState& state, ZoomWindowHooks hooks, QWidget* parent = nullptr);

  /// Shows, hides and positions the scroll bars from the view state (after a zoom command).
  void update_scroll_bars();
  /// Command 60.
  void cancel_drag();
  /// After Select All: repaint, then invert the whole canvas.
  void mark_all_selected();
  /// Ends any mouse confinement.
  void release_confinement();
  /// The canvas widget (the client area without the scroll bars).
  QWidget* canvas() const;

  /// Whether the canvas positions are held inside the canvas (Qt has no
  /// cursor confinement; the tracked position is clamped instead).
  bool confined() const;
  /// Repaints the whole canvas at once.
  void repaint_canvas();
  /// Recomputes the zoom clip rectangle (after the document window or frame moved).
  void update_zoom_clip();
  QScrollBar* horizontal_bar() const { return hbar_; }
  QScrollBar* vertical_bar() const { return vbar_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  /// Wheel: line actions across (Shift: up and down); Ctrl: zoom around the
  /// mouse (Ctrl + Shift: vertically).
  void wheelEvent(QWheelEvent* event) override;
  /// Arrows: line actions; Page Up/Down: page actions across (Shift: up and
  /// down); Home/End: to the start or end (Shift: top or bottom).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void lay_out();
  void horizontal_action(int action);
  void vertical_action(int action);
  void after_scroll(bool changed);
  void scroll_to_end(bool vertical, bool end);
  void zoom_at(bool vertical, bool in, QPoint canvas_position);

  AppState& state_;
  ZoomWindowHooks hooks_;
  Canvas* canvas_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  int wheel_rest_ = 0;  // eighths of a degree short of a whole notch
};

}  // namespace zrt::app
