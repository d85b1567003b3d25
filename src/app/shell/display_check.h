#pragma once
// Whether the editor can reach a display before Qt tries (Qt aborts with a
// core dump when its platform finds none).
#include <optional>
#include <string>

namespace zrt::app {

/// The message for standard error when the desktop platform (the default,
/// xcb or wayland, or `-platform`) has no display to connect to: none named
/// in DISPLAY or WAYLAND_DISPLAY, or an X display that cannot be reached.
/// Nothing when the editor can start (also on other platforms, offscreen).
std::optional<std::string> display_problem(int argc, char** argv);

}  // namespace zrt::app
