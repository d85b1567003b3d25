#pragma once
// The About box (DLG_VERSION).
#include <QWidget>

namespace zrt::app {

inline constexpr const char* kMakerWebAddress = "https://www.zrt770.example/";

/// Modal; OK or Esc closes it, the web-address button opens the browser and
/// leaves the box open.
void show_about_dialog(QWidget* parent);

}  // namespace zrt::app
