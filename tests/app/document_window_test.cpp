// The document window's layout, margins and labels, and the view window's overview.
#include <QImage>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "document/document.h"
#include "editor/document_window.h"
#include "editor/overview.h"
#include "editor/view_window.h"
#include "editor/zoom_scroll.h"

using namespace zrt;

class DocumentWindowTest : public QObject {
  Q_OBJECT
  std::unique_ptr<AppState> state_;
  std::unique_ptr<app::DocumentWindow> window_;

  void make_window(int w, int h) {
    window_ = std::make_unique<app::DocumentWindow>(*state_, app::DocumentWindowHooks{});
    window_->resize(w, h);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  // A zoom command as the router runs it, followed by the window.
  void zoom(int id) {
    apply_zoom_command(state_->doc.view, id);
    window_->follow_view();
  }

  QImage render(QWidget* w) {
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w->render(&image);
    return image;
  }

 private slots:
  void init() {
    state_ = std::make_unique<AppState>();
    reset_document(*state_);
    state_->document_open = true;
  }
  void cleanup() { window_.reset(); }

  void panes_at_1000_by_600() {
    make_window(1000, 600);
    QCOMPARE(window_->layout_values().upper, 445);
    QCOMPARE(window_->zoom_window()->geometry(), QRect(45, 25, 935, 405));
    QCOMPARE(window_->view_window()->geometry(), QRect(0, 450, 1000, 150));
    zoom(cmd::HZoomIn);
    zoom(cmd::VZoomIn);
    QCOMPARE(window_->zoom_window()->geometry(), QRect(45, 25, 955, 425));
    zoom(cmd::HZoomMin);
    zoom(cmd::VZoomOut);
    QCOMPARE(window_->zoom_window()->geometry(), QRect(45, 25, 935, 405));
    QCOMPARE(state_->doc.view.h_scroll, 0);
  }

  void hidden_view_window_gives_the_upper_pane_all_height() {
    state_->view_window_visible = false;
    make_window(1000, 600);
    QCOMPARE(window_->zoom_window()->geometry(), QRect(45, 25, 935, 555));
    QCOMPARE(window_->view_window()->geometry(), QRect(0, 600, 1000, 0));
  }

  void overview_geometry_follows_the_view_window() {
    make_window(1000, 600);
    const QRect c = window_->view_window()->contentsRect();
    QCOMPARE(state_->doc.view.overview_width, c.width());
    QCOMPARE(state_->doc.view.overview_height, c.height());
    QCOMPARE(state_->doc.view.overview_half_height, c.height() / 2);
  }

  void margins_are_painted_in_the_scroll_bar_colour_with_labels() {
    make_window(1000, 600);
    const QImage image = render(window_.get());
    const QRgb margin = app::DocumentWindow::margin_colour().rgb();
    QCOMPARE(image.pixel(2, 440), margin);    // left of the zoom window, no label there
    QCOMPARE(image.pixel(990, 200), margin);  // right of it
    QCOMPARE(image.pixel(500, 440), margin);  // below it
    // Some label text is drawn in the top margin and in the left margin.
    auto dark_in = [&](QRect r) {
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          if (qGray(image.pixel(x, y)) < 80) return true;
      return false;
    };
    QVERIFY(dark_in(QRect(25, 5, 60, 15)));
    QVERIFY(dark_in(QRect(5, 20, 38, 15)));
  }

  void overview_shows_marker_grid_and_trace() {
    state_->doc.last_index = kMaxIndex;
    for (int i = 0; i < kBufferSize; ++i) state_->doc.samples[static_cast<std::size_t>(i)] = 1023;
    state_->doc.view.h_zoom_level = 9;  // marker 1 pixel wide at the left
    make_window(1000, 600);
    auto* view = window_->view_window();
    const QImage image = render(view);
    const QPoint o = view->contentsRect().topLeft();
    const int ow = state_->doc.view.overview_width;
    const int oh2 = state_->doc.view.overview_half_height;
    const QRgb grid = QColor(0, 128, 255).rgb();
    const QRgb grey = QColor(192, 192, 192).rgb();
    QCOMPARE(image.pixel(o + QPoint(0, 10)), QColor(Qt::white).rgb());  // marker column
    QCOMPARE(image.pixel(o + QPoint(30, 10)), grey);                    // beside it
    QCOMPARE(image.pixel(o + QPoint(ow / 10, 10)), grid);               // vertical grid line
    const int trace_row = static_cast<int>(1023 / -2047.0 * oh2 + oh2);
    QCOMPARE(image.pixel(o + QPoint(ow / 3 + 7, trace_row)), QColor(Qt::black).rgb());
    QCOMPARE(state_->doc.view.zoom_marker.right - state_->doc.view.zoom_marker.left, 1);
  }

  void zoom_marker_follows_the_view_not_the_paint() {
    make_window(1000, 600);
    zoom(cmd::HZoomIn);
    const Rect zoomed = overview_marker(state_->doc.view);
    QCOMPARE(state_->doc.view.zoom_marker, zoomed);
    QCOMPARE(zoomed.right - zoomed.left, state_->doc.view.overview_width / 2);
    state_->doc.view.zoom_marker = Rect{1, 2, 3, 4};
    window_->view_window()->repaint();
    QCOMPARE(state_->doc.view.zoom_marker, (Rect{1, 2, 3, 4}));
  }

  void empty_document_has_no_trace() {
    make_window(1000, 600);
    auto* view = window_->view_window();
    const QImage image = render(view);
    const QPoint o = view->contentsRect().topLeft();
    for (int x = 5; x < state_->doc.view.overview_width - 5; x += 37)
      for (int y = 2; y < state_->doc.view.overview_height - 2; y += 3)
        QVERIFY(image.pixel(o + QPoint(x, y)) != QColor(Qt::black).rgb());
  }

  void clicks_in_the_overview_change_nothing() {
    make_window(1000, 600);
    const ViewState before = state_->doc.view;
    QTest::mouseClick(window_->view_window(), Qt::LeftButton, {}, QPoint(300, 50));
    QCOMPARE(state_->doc.view.h_scroll, before.h_scroll);
    QCOMPARE(state_->selection.fresh, false);
  }
};

QTEST_MAIN(DocumentWindowTest)
#include "document_window_test.moc"
