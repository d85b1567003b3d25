#pragma once
// Captions and title-bar functions of the editor's dialogs and boxes.
#include <QString>

class QWidget;

namespace zrt::app {

/// Whether a dialog's title bar offers the close box.
enum class CloseBox { Shown, None };

/// Gives the top-level `window` exactly `caption` as its title (an empty one
/// stays empty: Qt would show the application's name) and asks the window
/// manager for a dialog's title-bar functions only: moving, and closing
/// unless `close` is None; never minimising or maximising. Call before the
/// window is shown; on X11 the properties are written as it is mapped.
void set_dialog_caption(QWidget* window, const QString& caption, CloseBox close = CloseBox::Shown);

}  // namespace zrt::app
