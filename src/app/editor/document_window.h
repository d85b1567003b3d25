#pragma once
// The document window: the zoom window framed by the axis labels above the
// view window, for the one open document.
#include <QWidget>
#include <functional>

#include "document/app_state.h"
#include "editor/layout.h"
#include "editor/zoom_window.h"

namespace zrt::app {

class ViewWindow;

/// What the document window asks of the frame.
struct DocumentWindowHooks {
  ZoomWindowHooks zoom;                   // handed to the zoom window
  std::function<bool()> close_requested;  // the close question; true = allowed
  std::function<void()> destroyed;        // write the settings file
};

class DocumentWindow : public QWidget {
  Q_OBJECT
 public:
  DocumentWindow(AppState& state, DocumentWindowHooks hooks, QWidget* parent = nullptr);
  ~DocumentWindow() override;

  /// After a zoom command changed the view: scroll bars, layout, repaint.
  void follow_view();
  /// Places the panes after a size change or the View Window toggle.
  void lay_out_panes();
  /// Places the zoom window by the scroll bars' presence.
  void lay_out_zoom_window();
  /// Repaints this window, the zoom window and the view window.
  void repaint_all();
  /// The close is decided already (Close command, New, Open, Exit): the
  /// next close event is accepted without a question.
  void set_closing() { closing_ = true; }

  ZoomWindow* zoom_window() const { return zoom_; }
  ViewWindow* view_window() const { return view_; }
  const DocumentLayout& layout_values() const { return layout_; }

  /// Colour of the margins and the labels' background (the scroll-bar colour).
  static QColor margin_colour();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void update_zoom_clip();

  AppState& state_;
  DocumentWindowHooks hooks_;
  ZoomWindow* zoom_ = nullptr;
  ViewWindow* view_ = nullptr;
  DocumentLayout layout_;
  bool closing_ = false;
};

}  // namespace zrt::app
