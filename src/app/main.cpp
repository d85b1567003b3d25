#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/app_state.h"
#include "shell/command_line.h"
#include "shell/frame_window.h"
#include "shell/start_folder.h"
#include "transfer/settings.h"

namespace {

bool set_in_environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Qt aborts with a core dump when its platform finds no display: tell the
// user instead. Only the desktop platforms (the default, xcb, wayland) need one.
bool display_missing(int argc, char** argv) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0) platform = argv[i + 1];
  const bool desktop = platform == nullptr || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0 ||
                       std::strncmp(platform, "wayland", 7) == 0;
  return desktop && !set_in_environment("DISPLAY") && !set_in_environment("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto info = zrt::app::read_info_options(argc, argv)) {
    std::fputs(info->text.c_str(), stdout);
    return 0;
  }
  if (display_missing(argc, argv)) {
    std::fputs(
        "zrt770-editor: cannot connect to a display (DISPLAY or WAYLAND_DISPLAY is not set); "
        "use QT_QPA_PLATFORM=offscreen for headless use\n",
        stderr);
    return 1;
  }
  zrt::app::enter_start_folder();
  std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the save with its reason instead
  QApplication app(argc, argv);
  const zrt::app::CommandLine command_line = zrt::app::read_command_line(QApplication::arguments());
  if (command_line.action == zrt::app::CommandLine::Action::Usage) {
    std::fputs(command_line.text.c_str(), stderr);
    return 2;
  }
  // Lets a Wayland compositor find the desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QString::fromUtf8(zrt::app::kDesktopId.data(), zrt::app::kDesktopId.size()));
  auto state = std::make_unique<zrt::AppState>();
  const std::string settings_path(zrt::kSettingsFileName);
  zrt::read_settings_file(settings_path, state->transfer);
  int code = 0;
  {
    zrt::app::FrameWindow frame(*state, QString::fromStdString(settings_path));
    frame.show();
    if (command_line.file) frame.open_file_argument(*command_line.file);
    code = QApplication::exec();
  }
  return code;
}
