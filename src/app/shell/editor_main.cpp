#include "shell/editor_main.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "shell/command_line.h"
#include "shell/display_check.h"
#include "shell/frame_window.h"
#include "shell/recovery_recorder.h"
#include "shell/recovery_start.h"
#include "shell/start_folder.h"
#include "transfer/settings.h"

namespace zrt::app {
namespace {

std::string working_folder() {
  std::error_code ec;
  const auto path = std::filesystem::current_path(ec);
  return ec ? std::string() : path.string();
}

// This editor's own record and the recorder that keeps it; null (with a
// line on standard error) when the record folder cannot be used.
std::unique_ptr<RecoveryRecorder> start_recording(const AppState& state, const std::string& folder) {
  std::string error;
  auto own = OwnRecord::create(folder, error);
  if (!own) {
    std::fprintf(stderr, "zrt770-editor: unsaved work cannot be kept for recovery: %s\n", error.c_str());
    return nullptr;
  }
  return std::make_unique<RecoveryRecorder>(state, std::move(own), working_folder());
}

// The chosen record becomes the open document; its record goes once this
// editor's own record holds the same work.
void recover(UsableRecord& chosen, AppState& state, FrameWindow& frame, RecoveryRecorder* recorder) {
  restore_recovery_content(*chosen.content, working_folder(), state);
  frame.show_open_document();
  if (!recorder) return;
  recorder->write_now();
  chosen.claim.discard();
}

}  // namespace

int run_editor(int argc, char** argv, const std::function<void(AppState&, FrameWindow&)>& started) {
  if (const auto info = read_info_options(argc, argv)) {
    std::fputs(info->text.c_str(), stdout);
    return 0;
  }
  if (const auto problem = display_problem(argc, argv)) {
    std::fputs(problem->c_str(), stderr);
    return 1;
  }
  enter_start_folder();
  std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the save with its reason instead
  // Without Qt's Wayland plugin a Wayland session runs the editor through
  // XWayland; naming X11 spares the user Qt's warning about the plugin.
  std::vector<char*> arguments(argv, argv + argc);
  char platform_option[] = "-platform";
  char x11[] = "xcb";
  if (takes_x11_without_wayland_plugin(argc, argv)) arguments.insert(arguments.begin() + 1, {platform_option, x11});
  int qt_argc = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  QApplication app(qt_argc, arguments.data());
  const CommandLine command_line = read_command_line(QApplication::arguments());
  if (command_line.action == CommandLine::Action::Usage) {
    std::fputs(command_line.text.c_str(), stderr);
    return 2;
  }
  // Lets a Wayland compositor find the desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QString::fromUtf8(kDesktopId.data(), kDesktopId.size()));
  auto state = std::make_unique<AppState>();

  const std::string folder = recovery_folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  AbandonedRecords found = find_abandoned_records(folder);
  std::unique_ptr<UsableRecord> chosen;
  if (command_line.recover) {
    if (found.usable.empty()) {
      std::fputs("zrt770-editor: no unsaved work to recover\n", stderr);
      return 1;
    }
    chosen = std::make_unique<UsableRecord>(std::move(found.usable.front()));
    found = {};
  }

  const std::string settings_path(kSettingsFileName);
  read_settings_file(settings_path, state->transfer);
  const std::unique_ptr<RecoveryRecorder> recorder = start_recording(*state, folder);
  int code = 0;
  {
    FrameWindow frame(*state, QString::fromStdString(settings_path));
    frame.show();
    if (!chosen && !found.empty()) chosen = ask_about_records(&frame, found);
    found = {};  // the records kept for later are free for any editor again
    if (chosen) {
      recover(*chosen, *state, frame, recorder.get());
      chosen.reset();
    } else if (command_line.file) {
      frame.open_file_argument(*command_line.file);
    }
    if (started) started(*state, frame);
    code = QApplication::exec();
  }
  return code;
}

}  // namespace zrt::app
