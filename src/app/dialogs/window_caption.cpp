#include "dialogs/window_caption.h"

#include <xcb/xcb.h>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zrt::app {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintFunctions = 1;
constexpr std::uint32_t kHintDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4;
constexpr std::uint32_t kDecorBorder = 2;
constexpr std::uint32_t kDecorTitle = 8;

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// Qt's xcb window writes the application's name for an empty title and asks
// for every function when a window wants none of close, minimise and
// maximise; these properties are therefore written here, after Qt's.
void write_x11_properties(QWidget* window, bool empty_caption, CloseBox close) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* c = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
  if (empty_caption) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, intern(c, "_NET_WM_NAME"), intern(c, "UTF8_STRING"), 8, 0, "");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
  }
  if (close == CloseBox::None) {
    const std::array<std::uint32_t, 5> hints{kHintFunctions | kHintDecorations, kFunctionMove,
                                             kDecorBorder | kDecorTitle, 0, 0};
    const xcb_atom_t atom = intern(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, static_cast<std::uint32_t>(hints.size()),
                        hints.data());
  }
  xcb_flush(c);
}

class CaptionKeeper : public QObject {
 public:
  CaptionKeeper(QWidget* window, bool empty_caption, CloseBox close)
      : QObject(window), window_(window), empty_caption_(empty_caption), close_(close) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Show arrives after the native window exists and before it is mapped.
    const QEvent::Type type = event->type();
    if (watched == window_ && (type == QEvent::Show || (type == QEvent::WindowTitleChange && window_->isVisible())))
      write_x11_properties(window_, empty_caption_, close_);
    return false;
  }

 private:
  QWidget* window_;
  bool empty_caption_;
  CloseBox close_;
};

// Refuses every close request on a window that offers no close box: the
// desktop's (Alt+F4, a compositor's close) and Qt's own; the window's code
// hides or deletes it instead.
class CloseRefuser : public QObject {
 public:
  explicit CloseRefuser(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Close) return false;
    event->ignore();
    return true;
  }

 private:
  QWidget* window_;
};

constexpr int kCaptionBarHeight = 26;

// The title bar of a dialog on Wayland: the caption, the close box when the
// dialog has one, and a press anywhere else moves the window.
class CaptionBar : public QWidget {
 public:
  CaptionBar(QWidget* window, const QString& caption, CloseBox close) : QWidget(window) {
    setObjectName(QStringLiteral("caption_bar"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 3, 0);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("caption"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    if (close == CloseBox::Shown) {
      auto* box = new QToolButton(this);
      box->setObjectName(QStringLiteral("close_box"));
      box->setText(QStringLiteral("\u2715"));
      box->setToolTip(QStringLiteral("Close"));
      box->setAutoRaise(true);
      box->setFocusPolicy(Qt::NoFocus);
      connect(box, &QToolButton::clicked, window, &QWidget::close);
      row->addWidget(box);
    }
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QWindow* native = window()->windowHandle();
    if (event->button() == Qt::LeftButton && native != nullptr) native->startSystemMove();
  }
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
  }
};

// A one-pixel outline over the whole window: a window without Qt's title
// bar has no shadow and would melt into a light background.
class Outline : public QWidget {
 public:
  explicit Outline(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("outline"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Puts the caption bar above the client area as the window is first shown
// (the dialog has built its children and layout by then) and keeps it, and
// the outline, as wide as the window.
class CaptionBarKeeper : public QObject {
 public:
  CaptionBarKeeper(QWidget* window, const QString& caption, CloseBox close)
      : QObject(window), window_(window), caption_(caption), close_(close) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Polish && bar_ == nullptr) add_bar();
    if (event->type() == QEvent::Resize && bar_ != nullptr) fit_to_window();
    return false;
  }

 private:
  void add_bar() {
    const QList<QWidget*> children = window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (QLayout* layout = window_->layout()) {
      QMargins margins = layout->contentsMargins();
      margins.setTop(margins.top() + kCaptionBarHeight);
      layout->setContentsMargins(margins);
    } else {
      for (QWidget* child : children)
        if (!child->isWindow()) child->move(child->x(), child->y() + kCaptionBarHeight);
      if (window_->minimumSize() == window_->maximumSize())
        window_->setFixedSize(window_->width(), window_->height() + kCaptionBarHeight);
    }
    bar_ = new CaptionBar(window_, caption_, close_);
    outline_ = new Outline(window_);
    fit_to_window();
    bar_->show();
    outline_->show();
  }
  void fit_to_window() {
    bar_->setGeometry(0, 0, window_->width(), kCaptionBarHeight);
    outline_->setGeometry(window_->rect());
    outline_->raise();
  }

  QWidget* window_;
  QString caption_;
  CloseBox close_;
  QWidget* bar_ = nullptr;
  QWidget* outline_ = nullptr;
};

}  // namespace

bool on_wayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void set_dialog_caption(QWidget* window, const QString& caption, CloseBox close) {
  const Qt::WindowFlags type = window->windowFlags() & Qt::WindowType_Mask;
  Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (close == CloseBox::Shown) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  const bool wayland = on_wayland();
  // Qt gives a window with a close box its own title bar again.
  if (wayland) flags = type | Qt::FramelessWindowHint;
  window->setWindowFlags(flags);
  // A title of one blank is the nearest to none that Qt's Wayland window sends.
  window->setWindowTitle(wayland && caption.isEmpty() ? QStringLiteral(" ") : caption);
  if (close == CloseBox::None) window->installEventFilter(new CloseRefuser(window));
  if (wayland) {
    window->installEventFilter(new CaptionBarKeeper(window, caption, close));
    return;
  }
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (caption.isEmpty() || close == CloseBox::None)
    window->installEventFilter(new CaptionKeeper(window, caption.isEmpty(), close));
}

}  // namespace zrt::app
