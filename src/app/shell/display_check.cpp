#include "shell/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QLibraryInfo>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zrt::app {
namespace {

constexpr const char* kHeadless = "use QT_QPA_PLATFORM=offscreen for headless use";
constexpr const char* kNoWaylandPlugin =
    "zrt770-editor: cannot start on Wayland: Qt's Wayland platform plugin is not installed; install qt6-wayland "
    "(or unset QT_QPA_PLATFORM to use X11)\n";

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string_view named_platform(int argc, char** argv) {
  std::string_view platform = environment("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0) platform = argv[i + 1];
  return platform;
}

bool x_display_reachable() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(c) == 0;
  xcb_disconnect(c);
  return reachable;
}

// The compositor's socket as libwayland-client finds it.
std::string wayland_socket_path() {
  std::string name(environment("WAYLAND_DISPLAY"));
  if (name.empty()) name = "wayland-0";
  if (name.starts_with('/')) return name;
  const std::string_view runtime = environment("XDG_RUNTIME_DIR");
  return runtime.empty() ? std::string() : std::string(runtime) + "/" + name;
}

bool wayland_display_reachable() {
  if (!environment("WAYLAND_SOCKET").empty()) return true;  // an open connection handed over
  const std::string path = wayland_socket_path();
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool reachable = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return reachable;
}

bool has_wayland_plugin(const QString& folder) {
  return !QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
}

}  // namespace

bool wayland_plugin_installed() {
  QStringList folders{QString::fromLocal8Bit(environment("QT_QPA_PLATFORM_PLUGIN_PATH").data())};
  const QString plugin_path = QString::fromLocal8Bit(environment("QT_PLUGIN_PATH").data());
  for (const QString& folder : plugin_path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    folders << folder + QStringLiteral("/platforms");
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  for (const QString& folder : folders)
    if (!folder.isEmpty() && has_wayland_plugin(folder)) return true;
  return false;
}

bool takes_x11_without_wayland_plugin(int argc, char** argv) {
  return named_platform(argc, argv).empty() && environment("XDG_SESSION_TYPE") == "wayland" &&
         !wayland_plugin_installed();
}

std::optional<std::string> display_problem(int argc, char** argv) {
  const std::string_view platform = named_platform(argc, argv);
  const bool x11 = platform.starts_with("xcb");
  const bool wayland = platform.starts_with("wayland");
  if (!platform.empty() && !x11 && !wayland) return std::nullopt;
  const std::string_view display = environment("DISPLAY");
  if (display.empty() && environment("WAYLAND_DISPLAY").empty())
    return std::string("zrt770-editor: cannot connect to a display (DISPLAY or WAYLAND_DISPLAY is not set); ") +
           kHeadless + "\n";
  if (wayland && !wayland_plugin_installed()) return std::string(kNoWaylandPlugin);
  if (wayland && !wayland_display_reachable())
    return "zrt770-editor: cannot connect to the Wayland display " + wayland_socket_path() + "; " + kHeadless + "\n";
  // The default platform takes X11 when no Wayland compositor is named, or
  // when Qt's Wayland plugin is missing.
  const bool takes_x11 =
      x11 || (platform.empty() && (environment("WAYLAND_DISPLAY").empty() || takes_x11_without_wayland_plugin(argc, argv)));
  if (takes_x11 && display.empty() && x11)
    return std::string("zrt770-editor: cannot connect to a display (DISPLAY is not set); ") + kHeadless + "\n";
  if (takes_x11 && display.empty())
    return std::string("zrt770-editor: cannot connect to a display: DISPLAY is not set and Qt's Wayland platform "
                       "plugin is not installed; install qt6-wayland\n");
  if (takes_x11 && !x_display_reachable())
    return "zrt770-editor: cannot connect to the display " + std::string(display) + "; " + kHeadless + "\n";
  return std::nullopt;
}

}  // namespace zrt::app
