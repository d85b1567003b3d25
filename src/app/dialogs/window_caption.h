#pragma once
// Captions and title-bar functions of the editor's dialogs and boxes.
#include <QString>

class QWidget;

namespace zrt::app {

/// Whether a dialog's title bar offers the close box.
enum class CloseBox { Shown, None };

/// Gives the top-level `window` exactly `caption` as its title (an empty one
/// stays empty: Qt would show the application's name) and asks for a
/// dialog's title-bar functions only: moving, and closing unless `close` is
/// None; never minimising or maximising. Without a close box a close request
/// from the desktop (Alt+F4, a compositor's close) is refused; Esc still
/// works as the dialog defines it. Call before the window is shown.
///
/// On X11 the window manager draws the title bar from the properties written
/// as the window is mapped. On Wayland the window carries a title bar of its
/// own above its client area (Qt's Wayland title bar offers minimise and
/// maximise on every window, and a minimised modal window cannot be brought
/// back), and an empty caption is sent as one blank (Qt sends the program's
/// name for an empty title).
void set_dialog_caption(QWidget* window, const QString& caption, CloseBox close = CloseBox::Shown);

/// Whether the application runs on a Wayland compositor.
bool on_wayland();

}  // namespace zrt::app
