#include "dialogs/editing_dialogs.h"

namespace zrt::app {

// Placeholders until the dialogs are built.
bool show_wave_dialog(QWidget*, AppState&) { return false; }
std::optional<MathHost::ResizeTexts> show_resize_dialog(QWidget*) { return std::nullopt; }
void show_set_start_point(QWidget*) {}

}  // namespace zrt::app
