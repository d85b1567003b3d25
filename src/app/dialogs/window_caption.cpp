#include "dialogs/window_caption.h"

#include <xcb/xcb.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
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

}  // namespace

void set_dialog_caption(QWidget* window, const QString& caption, CloseBox close) {
  Qt::WindowFlags flags = (window->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (close == CloseBox::Shown) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  window->setWindowFlags(flags);
  window->setWindowTitle(caption);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (caption.isEmpty() || close == CloseBox::None)
    window->installEventFilter(new CaptionKeeper(window, caption.isEmpty(), close));
}

}  // namespace zrt::app
