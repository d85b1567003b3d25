#pragma once
// The frame's first size: the size it wants, but never beyond its screen.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace zrt::app {

/// `wanted` limited so that the window with its title bar and borders
/// (`frame`) fits inside `available`.
QSize size_within(QSize wanted, const QRect& available, const QMargins& frame);

/// Resizes the top-level `window` to `wanted`, limited to its screen's
/// available area; as it is shown the limit is taken again with the window
/// system's real frame around it.
void open_within_screen(QWidget* window, QSize wanted);

}  // namespace zrt::app
