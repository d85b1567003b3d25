#include "shell/start_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zrt::app {

std::string start_folder(const char* launched_desktop_file, const char* home) {
  if (!launched_desktop_file || !home || !*home) return {};
  // A launcher names the entry by its full path; a program started from some
  // other entry (a terminal) passes that entry's path on to what it starts.
  const std::string name = std::string(kDesktopId) + ".desktop";
  const std::string_view path(launched_desktop_file);
  const bool ours = path == name || path.ends_with("/" + name);
  return ours ? std::string(home) : std::string();
}

void enter_start_folder() {
  const std::string folder = start_folder(std::getenv("GIO_LAUNCHED_DESKTOP_FILE"), std::getenv("HOME"));
  if (folder.empty()) return;
  std::error_code ignored;
  std::filesystem::current_path(folder, ignored);
}

}  // namespace zrt::app
