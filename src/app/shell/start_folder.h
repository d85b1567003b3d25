#pragma once
// Where the editor works (and so where ZRT770.ini lands) when a desktop
// launcher starts it: the user's home folder, whatever folder the launcher
// itself was in.
#include <string>
#include <string_view>

namespace zrt::app {

// The desktop entry's name without ".desktop" (also the icon's and the
// AppStream component's name).
inline constexpr std::string_view kDesktopId = "org.zrt770.WaveformEditor";

/// The folder to change into before anything else: `home` when
/// `launched_desktop_file` (GIO_LAUNCHED_DESKTOP_FILE, set by GLib-based
/// launchers) names this program's desktop entry and `home` is not empty;
/// otherwise empty (stay in the working directory the program was given).
/// Either argument may be null.
std::string start_folder(const char* launched_desktop_file, const char* home);

/// Changes into start_folder() of this process's environment; a folder that
/// cannot be entered leaves the working directory as it was.
void enter_start_folder();

}  // namespace zrt::app
