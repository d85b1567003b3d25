// The zoom window on its own: a plain host widget, hooks that record.
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "document/command_ids.h"
#include "document/math_ops.h"
#include "editor/canvas.h"
#include "editor/mapping.h"
#include "editor/zoom_window.h"
#include "modal_answers.h"

using namespace zrt;
using namespace zrt::app;

namespace {

struct NoResize : MathHost {
  std::optional<ResizeTexts> ask_resize() override { return std::nullopt; }
};

struct Recorder {
  QStringList readouts;
  std::vector<int> commands;
  int overview_repaints = 0;
  int overview_strips = 0;
  int document_repaints = 0;
  int math_runs = 0;
};

// 1311 x 600 canvas: at level 0 column 1 is index 100, at level 9 column
// 10 k is index k; row 150 is level +1.0 (code 1023), row 450 level -1.0.
constexpr int kWidth = 1311;
constexpr int kHeight = 600;

}  // namespace

class ZoomWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<AppState> state_;
  std::unique_ptr<QWidget> host_;
  ZoomWindow* zoom_ = nullptr;
  Recorder rec_;
  NoResize math_host_;

  QWidget* canvas() const { return zoom_->canvas(); }
  const QImage& image() const { return static_cast<Canvas*>(zoom_->canvas())->image(); }
  SampleCode at(int i) const { return state_->doc.samples[static_cast<std::size_t>(i)]; }
  void fill(int last, SampleCode value) {
    state_->doc.last_index = last;
    for (int i = 0; i <= 300; ++i) state_->doc.samples[static_cast<std::size_t>(i)] = value;
  }
  void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(canvas(), b, {}, p); }
  void release(QPoint p) { QTest::mouseRelease(canvas(), Qt::LeftButton, {}, p); }
  // Moves go straight to the canvas: QTest's simulated cursor stops
  // producing moves on the offscreen platform after a few windows.
  void move(QPoint p) {
    QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(canvas()->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas(), &event);
  }
  static bool inverted(QRgb pixel, QRgb original) { return (pixel & 0xffffff) == (~original & 0xffffff); }

 private slots:
  void init() {
    state_ = std::make_unique<AppState>();
    state_->document_open = true;
    state_->doc.last_index = -1;
    state_->doc.amplitude_range = 15.0f;
    state_->doc.sampling_frequency = 1000000;
    rec_ = Recorder{};
    host_ = std::make_unique<QWidget>();
    host_->setFixedSize(kWidth, kHeight);
    ZoomWindowHooks hooks;
    hooks.send_command = [this](int id) { rec_.commands.push_back(id); };
    hooks.show_readout = [this](const QString& text) { rec_.readouts << text; };
    hooks.repaint_overview_strip = [this](int, int) { ++rec_.overview_strips; };
    hooks.repaint_overview = [this] { ++rec_.overview_repaints; };
    hooks.repaint_document = [this] { ++rec_.document_repaints; };
    hooks.execute_pending_math = [this] {
      ++rec_.math_runs;
      execute_pending_math(*state_, math_host_);
    };
    zoom_ = new ZoomWindow(*state_, hooks, host_.get());
    zoom_->setGeometry(0, 0, kWidth, kHeight);
    host_->show();
    QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
  }
  void cleanup() {
    test::expect_no_waiting_answers();
    host_.reset();
  }

  void geometry_follows_the_canvas() {
    QCOMPARE(state_->doc.view.canvas_width, kWidth);
    QCOMPARE(state_->doc.view.canvas_half_height, kHeight / 2);
    QCOMPARE(state_->doc.view.canvas_even_height, kHeight);
    QVERIFY(!zoom_->horizontal_bar()->isVisible());
  }

  void free_hand_click_in_an_empty_document() {
    fill(-1, 7);
    press({1, 150});
    release({1, 150});
    QCOMPARE(state_->doc.last_index, 100);
    for (int i = 0; i < 100; ++i) QCOMPARE(at(i), SampleCode{0});
    QCOMPARE(at(100), SampleCode{1023});
    QCOMPARE(state_->editor.drag_state, DragState::Idle);
    QVERIFY(!zoom_->confined());
    QVERIFY(rec_.overview_repaints >= 1);  // the waveform grew: everything repainted
    // The new trace rises from row 300 (code 0) to row 150 in the first columns.
    const QRgb yellow = qRgb(255, 255, 0);
    bool found = false;
    for (int y = 151; y < 300 && !found; ++y) found = image().pixel(0, y) == yellow || image().pixel(1, y) == yellow;
    QVERIFY(found);
  }

  void painting_writes_nothing() {
    fill(30, 5);
    zoom_->repaint_canvas();
    // A pending line that no mouse handler has written yet stays pending
    // through a paint from elsewhere (an expose).
    state_->editor.drag_state = DragState::LinePending;
    state_->editor.anchor = {0, 150};
    state_->editor.current = {1300, 450};
    canvas()->repaint();
    QCOMPARE(state_->editor.drag_state, DragState::LinePending);
    QCOMPARE(at(10), SampleCode{5});
    QCOMPARE(state_->doc.last_index, 30);
  }

  void line_between_two_clicks() {
    state_->doc.view.h_zoom_level = 9;
    fill(30, 5);
    state_->editor.tool = EditTool::Line;
    zoom_->repaint_canvas();
    const QImage before = image().copy();
    press({100, 150});
    release({100, 150});
    QVERIFY(zoom_->confined());
    move({150, 300});
    QVERIFY(image() != before);  // the rubber line shows
    move({190, 450});
    press({190, 450});
    release({190, 450});
    QVERIFY(!zoom_->confined());
    QCOMPARE(state_->editor.drag_state, DragState::Idle);
    QCOMPARE(at(9), SampleCode{5});
    QCOMPARE(at(10), SampleCode{1023});
    QCOMPARE(at(19), SampleCode{-818});  // 0.9 of the way: nL + (nR - nL) x 9 / 10
    QCOMPARE(at(20), SampleCode{5});
    QCOMPARE(state_->doc.last_index, 30);
    QVERIFY(rec_.overview_repaints >= 1);
    QVERIFY(rec_.overview_strips >= 1);
  }

  void stroke_up_and_down_in_one_column() {
    state_->doc.view.h_zoom_level = 9;
    fill(50, 0);
    press({200, 300});
    for (int y : {100, 500, 150, 450}) move({200, y});
    release({200, 450});
    QCOMPARE(at(20), SampleCode{-1023});
    QCOMPARE(at(21), SampleCode{0});
    QCOMPARE(state_->doc.last_index, 50);
    QCOMPARE(state_->undo_last_index, 50);  // one snapshot at the press
  }

  void select_drag_runs_the_pending_clipping() {
    fill(300, 0);
    state_->doc.view.h_zoom_level = 9;
    state_->doc.samples[12] = 1500;
    state_->doc.samples[15] = -1500;
    state_->doc.samples[25] = 1500;  // outside the selection
    choose_math_command(*state_, cmd::Clipping);
    QCOMPARE(state_->editor.tool, EditTool::Select);
    zoom_->repaint_canvas();
    const QRgb background = image().pixel(105, 140);
    press({100, 150});
    release({100, 150});
    move({200, 450});
    press({200, 450});
    release({200, 450});
    QCOMPARE(rec_.math_runs, 1);
    QCOMPARE(state_->pending_math, 0);
    QCOMPARE(state_->selection.start, 10);
    QCOMPARE(state_->selection.end, 20);
    QCOMPARE(int(state_->selection.top), 1023);
    QCOMPARE(int(state_->selection.bottom), -1023);
    QCOMPARE(at(12), SampleCode{1023});
    QCOMPARE(at(15), SampleCode{-1023});
    QCOMPARE(at(25), SampleCode{1500});
    // The selection mark stays inverted (the recording frame did not redraw).
    QVERIFY(inverted(image().pixel(105, 160), qRgb(0, 0, 0)) || inverted(image().pixel(105, 160), background));
    QVERIFY(!inverted(image().pixel(95, 160), image().pixel(95, 160)));
  }

  void busy_flag_ignores_buttons_but_the_readout_follows() {
    fill(-1, 0);
    state_->transfer_busy = true;
    state_->x_scale = cmd::XScaleLength;
    state_->doc.view.h_zoom_level = 9;
    press({420, 300});
    release({420, 300});
    QCOMPARE(state_->doc.last_index, -1);
    QCOMPARE(state_->editor.drag_state, DragState::Idle);
    QCOMPARE(state_->undo[0], kUndoEmptyMarker);
    move({421, 300});
    move({420, 300});
    QVERIFY(!rec_.readouts.isEmpty());
    QVERIFY2(rec_.readouts.last().startsWith("x = 000042: y = "), qPrintable(rec_.readouts.last()));
  }

  void cancel_removes_the_rubber_rectangle() {
    fill(300, 100);
    state_->editor.tool = EditTool::Select;
    press({50, 50});
    release({50, 50});
    const QImage clean = image().copy();
    move({300, 200});
    QVERIFY(image() != clean);
    zoom_->cancel_drag();
    QCOMPARE(state_->editor.drag_state, DragState::Idle);
    QVERIFY(!zoom_->confined());
    QCOMPARE(image(), clean);
  }

  void mark_all_selected_inverts_the_canvas() {
    zoom_->repaint_canvas();
    const QImage clean = image().copy();
    zoom_->mark_all_selected();
    QVERIFY(inverted(image().pixel(5, 5), clean.pixel(5, 5)));
    QVERIFY(inverted(image().pixel(kWidth - 2, kHeight - 1), clean.pixel(kWidth - 2, kHeight - 1)));
    QCOMPARE(image().pixel(kWidth - 1, 5), clean.pixel(kWidth - 1, 5));  // right edge excluded
  }

  void painting_colours() {
    fill(131071, 0);
    zoom_->repaint_canvas();
    const QImage& img = image();
    QCOMPARE(img.pixel(kWidth / 10, 7), qRgb(0, 128, 128));  // vertical grid line
    QCOMPARE(img.pixel(kWidth / 2, 7), qRgb(7, 255, 7));     // centre axis of the plane
    QCOMPARE(img.pixel(400, 300), qRgb(255, 255, 0));        // flat trace over code 0
    QCOMPARE(img.pixel(400, 7), qRgb(0, 0, 0));
  }

  void scroll_bars_follow_the_zoom() {
    state_->doc.view.h_zoom_level = 1;
    zoom_->update_scroll_bars();
    QVERIFY(zoom_->horizontal_bar()->isVisible());
    QVERIFY(!zoom_->vertical_bar()->isVisible());
    QCOMPARE(state_->doc.view.canvas_even_height, kHeight - 20);
    zoom_->horizontal_bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(state_->doc.view.h_scroll, 500);
    QCOMPARE(rec_.document_repaints, 1);
    zoom_->horizontal_bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    zoom_->horizontal_bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // at the end: ignored
    QCOMPARE(state_->doc.view.h_scroll, 1000);
    QCOMPARE(rec_.document_repaints, 2);
    QCOMPARE(zoom_->horizontal_bar()->value(), 500);  // P x (Z - 1) / Z
  }

  void right_button_completes_the_selection_and_opens_the_menu() {
    fill(300, 0);
    state_->doc.view.h_zoom_level = 9;
    choose_math_command(*state_, cmd::Clipping);
    press({100, 150});
    release({100, 150});
    move({200, 450});
    QStringList texts;
    test::when_popup_menu([&texts](QMenu* menu) {
      for (QAction* a : menu->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? "*" : ""));
      }
      for (QAction* a : menu->actions()) {
        if (a->text() == "&Line") menu->setActiveAction(a);
      }
      QTest::keyClick(menu, Qt::Key_Return);
    });
    press({200, 450}, Qt::RightButton);
    QTest::mouseRelease(canvas(), Qt::RightButton, {}, {200, 450});
    const QStringList expected = {"Cansel", "-",           "&Free Hand", "&Line",          "&Select*",
                                  "-",      "Select &All", "-",          "&Wave Forms...", "-",
                                  "&Undo",  "Cu&t",        "&Copy",      "&Paste",         "&Delete"};
    QCOMPARE(texts, expected);
    QCOMPARE(rec_.commands, std::vector<int>{cmd::Line});
    QCOMPARE(state_->pending_math, cmd::Clipping);  // still waiting
    QCOMPARE(rec_.math_runs, 0);
    QCOMPARE(state_->selection.start, 10);
    QCOMPARE(state_->selection.end, 20);
    QVERIFY(state_->selection.fresh);
    QCOMPARE(state_->editor.drag_state, DragState::Idle);
    QVERIFY(!zoom_->confined());
  }
};

QTEST_MAIN(ZoomWindowTest)
#include "zoom_window_test.moc"
