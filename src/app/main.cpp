#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/app_state.h"
#include "shell/command_line.h"
#include "shell/display_check.h"
#include "shell/frame_window.h"
#include "shell/start_folder.h"
#include "transfer/settings.h"

int main(int argc, char** argv) {
  if (const auto info = zrt::app::read_info_options(argc, argv)) {
    std::fputs(info->text.c_str(), stdout);
    return 0;
  }
  if (const auto problem = zrt::app::display_problem(argc, argv)) {
    std::fputs(problem->c_str(), stderr);
    return 1;
  }
  zrt::app::enter_start_folder();
  std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the save with its reason instead
  // Without Qt's Wayland plugin a Wayland session runs the editor through
  // XWayland; naming X11 spares the user Qt's warning about the plugin.
  std::vector<char*> arguments(argv, argv + argc);
  char platform_option[] = "-platform";
  char x11[] = "xcb";
  if (zrt::app::takes_x11_without_wayland_plugin(argc, argv)) arguments.insert(arguments.begin() + 1, {platform_option, x11});
  int qt_argc = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  QApplication app(qt_argc, arguments.data());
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
