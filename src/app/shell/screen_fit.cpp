#include "shell/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace zrt::app {
namespace {

// Before a window manager has framed the window its frame is not known:
// count a title bar and thin borders.
QMargins frame_of(const QWidget* window) {
  const QWindow* native = window->windowHandle();
  const QMargins real = native != nullptr ? native->frameMargins() : QMargins();
  if (!real.isNull()) return real;
  const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return {4, title + 4, 4, 4};
}

void fit(QWidget* window, QSize wanted) {
  if (const QScreen* screen = window->screen())
    window->resize(size_within(wanted, screen->availableGeometry(), frame_of(window)));
}

// Fits the window again as it is shown, and once more when it is first
// exposed: by then the window system has framed it (Qt's Wayland title bar,
// an X window manager's frame), and the real frame is known.
class FitOnShow : public QObject {
 public:
  FitOnShow(QWidget* window, QSize wanted) : QObject(window), window_(window), wanted_(wanted) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      fit(window_, wanted_);
      if (QWindow* native = window_->windowHandle()) native->installEventFilter(this);
    } else if (watched != window_ && event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
      window_->windowHandle()->removeEventFilter(this);
      window_->removeEventFilter(this);
      fit(window_, wanted_);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* window_;
  QSize wanted_;
};

}  // namespace

QSize size_within(QSize wanted, const QRect& available, const QMargins& frame) {
  const QSize room = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  return wanted.boundedTo(room);
}

void open_within_screen(QWidget* window, QSize wanted) {
  fit(window, wanted);
  window->installEventFilter(new FitOnShow(window, wanted));
}

}  // namespace zrt::app
