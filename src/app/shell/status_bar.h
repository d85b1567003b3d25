#pragma once
// The frame's status bar: three parts whose right edges are w - 250, w - 100
// and w, with a size grip in the corner.
#include <QWidget>
#include <array>

class QLabel;
class QSizeGrip;

namespace zrt::app {

class StatusBar : public QWidget {
 public:
  explicit StatusBar(QWidget* parent);
  QLabel* part(int i) const { return parts_[static_cast<std::size_t>(i)]; }
  /// Places the parts for a bar `w` pixels wide.
  void set_parts(int w);

 private:
  std::array<QLabel*, 3> parts_{};
  QSizeGrip* grip_ = nullptr;
};

}  // namespace zrt::app
