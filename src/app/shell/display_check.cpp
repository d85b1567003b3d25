#include "shell/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zrt::app {
namespace {

constexpr const char* kHeadless = "use QT_QPA_PLATFORM=offscreen for headless use";

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool x_display_reachable() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(c) == 0;
  xcb_disconnect(c);
  return reachable;
}

}  // namespace

std::optional<std::string> display_problem(int argc, char** argv) {
  std::string_view platform = environment("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0) platform = argv[i + 1];
  const bool x11 = platform.starts_with("xcb");
  const bool wayland = platform.starts_with("wayland");
  if (!platform.empty() && !x11 && !wayland) return std::nullopt;
  const std::string_view display = environment("DISPLAY");
  if (display.empty() && environment("WAYLAND_DISPLAY").empty())
    return std::string("zrt770-editor: cannot connect to a display (DISPLAY or WAYLAND_DISPLAY is not set); ") +
           kHeadless + "\n";
  // The default platform takes X11 when no Wayland compositor is named.
  const bool takes_x11 = x11 || (platform.empty() && environment("WAYLAND_DISPLAY").empty());
  if (takes_x11 && !display.empty() && !x_display_reachable())
    return "zrt770-editor: cannot connect to the display " + std::string(display) + "; " + kHeadless + "\n";
  return std::nullopt;
}

}  // namespace zrt::app
