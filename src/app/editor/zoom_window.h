#pragma once
// The zoom window: the editing canvas with its two scroll bars.
#include <QWidget>
#include <functional>

#include "document/app_state.h"

namespace zrt::app {

/// What the zoom window asks of its surroundings.
struct ZoomWindowHooks {
  std::function<void(int id)> send_command;              // context menu -> frame routing
  std::function<void(const QString&)> show_readout;      // status bar part 1
  std::function<void(int x0, int x1)> repaint_overview_strip;  // view window strip (canvas x)
  std::function<void()> repaint_overview;                // whole view window, at once
  std::function<void()> repaint_document;                // axis labels (after scrolling)
  std::function<void()> execute_pending_math;            // after a Select completes
};

class ZoomWindow : public QWidget {
  Q_OBJECT
 public:
  ZoomWindow(AppState& state, ZoomWindowHooks hooks, QWidget* parent = nullptr);

  /// Shows, hides and positions the scroll bars from the view state (after a zoom command).
  void update_scroll_bars();
  /// Edit state := 0, clip toggle := 0 (confinement stays).
  void reset_drag_state();
  /// Command 60.
  void cancel_drag();
  /// After Select All: repaint, then invert the whole canvas.
  void mark_all_selected();
  /// Ends any mouse confinement.
  void release_confinement();
  /// The canvas widget (the client area without the scroll bars).
  QWidget* canvas() const;

 private:
  AppState& state_;
  ZoomWindowHooks hooks_;
  QWidget* canvas_ = nullptr;
};

}  // namespace zrt::app
