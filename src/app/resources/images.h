#pragma once
// The program's pictures, drawn in code: the six toolbar images, the
// application icon and the About box banner.
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace zrt::app {

QPixmap exit_image();       // 131: "Fin" in blue on white, 16 x 15
QPixmap zoom_in_image();    // 132: blue ring, black plus, 16 x 15
QPixmap zoom_out_image();   // 134: red and yellow ring, black minus
QPixmap free_hand_image();  // 142: a pen from top left to bottom right
QPixmap line_image();       // 143: a diagonal line with a cross-bar at its upper end
QPixmap select_image();     // 144: dotted black-and-yellow rectangle, pale dotted fill
QIcon application_icon();   // the frame window's icon, from application_icon_image
/// The application icon drawn at size x size pixels (the installed PNGs).
QImage application_icon_image(int size);
QPixmap about_banner();  // 360 x 66

/// The toolkit's usual picture for a standard button (new, open, save, undo,
/// cut, copy, paste, delete), from the icon theme or the style, with a drawn
/// fallback where neither has one.
QIcon standard_image(int command_id);

}  // namespace zrt::app
