#include <QApplication>
#include <memory>

#include "document/app_state.h"
#include "shell/frame_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  auto state = std::make_unique<zrt::AppState>();
  zrt::app::FrameWindow frame(*state);
  frame.show();
  return QApplication::exec();
}
