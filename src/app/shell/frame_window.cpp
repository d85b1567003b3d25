#include "shell/frame_window.h"

namespace zrt::app {

FrameWindow::FrameWindow(AppState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
  setWindowTitle(QStringLiteral("ZRT770 ARBITRARY WAVEFORM DATA"));
}

}  // namespace zrt::app
