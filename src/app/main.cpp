#include <QApplication>
#include <memory>

#include "document/app_state.h"
#include "shell/frame_window.h"
#include "transfer/settings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  auto state = std::make_unique<zrt::AppState>();
  const std::string settings_path(zrt::kSettingsFileName);
  zrt::read_settings_file(settings_path, state->transfer);
  int code = 0;
  {
    zrt::app::FrameWindow frame(*state, QString::fromStdString(settings_path));
    frame.show();
    code = QApplication::exec();
  }
  return code;
}
