#pragma once
// Whether the editor can reach a display before Qt tries (Qt aborts with a
// core dump when its platform finds none or its plugin is missing).
#include <optional>
#include <string>

namespace zrt::app {

/// The message for standard error when the desktop platform (the default,
/// xcb or wayland, or `-platform`) cannot start: no display named in DISPLAY
/// or WAYLAND_DISPLAY, a display that cannot be reached, or Wayland asked
/// for without Qt's Wayland plugin. Nothing when the editor can start (also
/// on other platforms, offscreen).
std::optional<std::string> display_problem(int argc, char** argv);

/// Whether Qt, left to choose in a Wayland session, would try its Wayland
/// plugin and, not finding it, warn before it takes X11: the editor then
/// names X11 itself. False when a platform is named.
bool takes_x11_without_wayland_plugin(int argc, char** argv);

/// Whether Qt's Wayland platform plugin is installed where Qt looks for it.
bool wayland_plugin_installed();

}  // namespace zrt::app
