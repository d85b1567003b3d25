#pragma once
#include <QMainWindow>

#include "document/app_state.h"

namespace zrt::app {

/// The frame window: menu, toolbar, status bar, clock and the MDI client area.
class FrameWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrameWindow(AppState& state, QWidget* parent = nullptr);

 private:
  AppState& state_;
};

}  // namespace zrt::app
