#pragma once
// The view window: an overview of the whole sample plane with the zoom marker.
#include <QFrame>

#include "document/app_state.h"
#include "editor/overview.h"

namespace zrt::app {

class ViewWindow : public QFrame {
  Q_OBJECT
 public:
  explicit ViewWindow(AppState& state, QWidget* parent = nullptr);

  /// Repaints overview columns x0 ... x1 at once (the zoom window has
  /// mapped its canvas strip through the zoom marker).
  void repaint_strip(int x0, int x1);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  AppState& state_;
  OverviewTrace trace_;
};

}  // namespace zrt::app
