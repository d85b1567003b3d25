// The mouse wheel and the keys on the zoom window, each compared with the
// scroll bar's own actions (or the zoom command) on a second editor in the
// same state: the view, the bars, the labels and the overview's marker.
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "editor/document_window.h"
#include "editor/mapping.h"
#include "editor/zoom_scroll.h"
#include "editor/zoom_window.h"
#include "modal_answers.h"
#include "shell/frame_window.h"
#include "shown_frame.h"

using namespace zrt;

namespace {

struct Editor : test::ShownFrame {
  app::ZoomWindow* zoom() const { return window->document_window()->zoom_window(); }
  QWidget* canvas() const { return zoom()->canvas(); }
  QScrollBar* bar(bool vertical) const { return vertical ? zoom()->vertical_bar() : zoom()->horizontal_bar(); }
};

// A wheel turn over canvas point `at`. The canvas leaves wheel events to the
// zoom window; a synthesized event does not propagate, so it goes there directly.
void wheel(QWidget* canvas, int angle, Qt::KeyboardModifiers modifiers, QPoint at = {300, 100}) {
  QWidget* zoom = canvas->parentWidget();
  const QPoint in_zoom = canvas->mapTo(zoom, at);
  QWheelEvent event(in_zoom, canvas->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(zoom, &event);
}

void drag_thumb_to(QScrollBar* bar, int position) {
  bar->setSliderDown(true);
  bar->setSliderPosition(position);
  bar->setSliderDown(false);
}

}  // namespace

class WheelKeysTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  Editor a_, b_;

  void open(Editor& e, const char* ini) {
    e.show(dir_.filePath(QString::fromLatin1(ini)));
    e.new_document();
    e.state->doc.last_index = kMaxIndex;
    for (int i = 0; i < kBufferSize; ++i)
      e.state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>((i / 97 % 40 - 20) * 100);
    // Zoomed in both ways and scrolled into the middle.
    for (int id : {cmd::HZoomIn, cmd::HZoomIn, cmd::VZoomIn, cmd::VZoomIn}) e.window->on_command(id);
    e.bar(false)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    e.bar(false)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    e.bar(true)->triggerAction(QAbstractSlider::SliderPageStepAdd);
  }

  // The same view, bars, labels and overview in both editors.
  void compare_editors() {
    // Grabbing paints what is due: the overview records its marker as it paints.
    const QImage a_image = a_.window->document_window()->grab().toImage();
    const QImage b_image = b_.window->document_window()->grab().toImage();
    QCOMPARE(a_image, b_image);
    const ViewState& a = a_.state->doc.view;
    const ViewState& b = b_.state->doc.view;
    QCOMPARE(a.h_scroll, b.h_scroll);
    QCOMPARE(a.h_end_flag, b.h_end_flag);
    QCOMPARE(a.v_scroll, b.v_scroll);
    QCOMPARE(a.v_end_flag, b.v_end_flag);
    QCOMPARE(a.zoom_marker.left, b.zoom_marker.left);
    QCOMPARE(a.zoom_marker.top, b.zoom_marker.top);
    for (bool vertical : {false, true}) QCOMPARE(a_.bar(vertical)->value(), b_.bar(vertical)->value());
  }

 private slots:
  void init() {
    open(a_, "a.ini");
    open(b_, "b.ini");
  }
  void cleanup() {
    test::expect_no_waiting_answers();
    a_.window.reset();
    b_.window.reset();
  }

  void a_wheel_notch_does_the_bars_line_actions() {
    const int lines = QApplication::wheelScrollLines();
    const struct {
      int angle;
      Qt::KeyboardModifiers modifiers;
      bool vertical;
      QAbstractSlider::SliderAction action;
    } cases[] = {
        {-120, Qt::NoModifier, false, QAbstractSlider::SliderSingleStepAdd},
        {120, Qt::NoModifier, false, QAbstractSlider::SliderSingleStepSub},
        {-120, Qt::ShiftModifier, true, QAbstractSlider::SliderSingleStepAdd},
        {120, Qt::ShiftModifier, true, QAbstractSlider::SliderSingleStepSub},
    };
    for (const auto& c : cases) {
      const ViewState before = a_.state->doc.view;
      wheel(a_.canvas(), c.angle, c.modifiers);
      for (int i = 0; i < lines; ++i) b_.bar(c.vertical)->triggerAction(c.action);
      QVERIFY(before.h_scroll != a_.state->doc.view.h_scroll || before.v_scroll != a_.state->doc.view.v_scroll);
      compare_editors();
    }
    // Two half notches of a fine wheel make one.
    wheel(a_.canvas(), -60, Qt::NoModifier);
    wheel(a_.canvas(), -60, Qt::NoModifier);
    for (int i = 0; i < lines; ++i) b_.bar(false)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    compare_editors();
  }

  void keys_do_the_bars_actions() {
    // The document window passes its focus on to the zoom window.
    QApplication::setActiveWindow(a_.window.get());
    a_.window->document_window()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(a_.zoom()));
    using A = QAbstractSlider;
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      bool vertical;
      std::function<void(QScrollBar*)> on_bar;
    } cases[] = {
        {Qt::Key_Right, Qt::NoModifier, false, [](QScrollBar* b) { b->triggerAction(A::SliderSingleStepAdd); }},
        {Qt::Key_Left, Qt::NoModifier, false, [](QScrollBar* b) { b->triggerAction(A::SliderSingleStepSub); }},
        {Qt::Key_Down, Qt::NoModifier, true, [](QScrollBar* b) { b->triggerAction(A::SliderSingleStepAdd); }},
        {Qt::Key_Up, Qt::NoModifier, true, [](QScrollBar* b) { b->triggerAction(A::SliderSingleStepSub); }},
        {Qt::Key_PageDown, Qt::NoModifier, false, [](QScrollBar* b) { b->triggerAction(A::SliderPageStepAdd); }},
        {Qt::Key_PageUp, Qt::NoModifier, false, [](QScrollBar* b) { b->triggerAction(A::SliderPageStepSub); }},
        {Qt::Key_PageDown, Qt::ShiftModifier, true, [](QScrollBar* b) { b->triggerAction(A::SliderPageStepAdd); }},
        {Qt::Key_PageUp, Qt::ShiftModifier, true, [](QScrollBar* b) { b->triggerAction(A::SliderPageStepSub); }},
        {Qt::Key_End, Qt::NoModifier, false, [](QScrollBar* b) { drag_thumb_to(b, b->maximum()); }},
        {Qt::Key_Home, Qt::NoModifier, false, [](QScrollBar* b) { drag_thumb_to(b, b->minimum()); }},
        {Qt::Key_End, Qt::ShiftModifier, true, [](QScrollBar* b) { drag_thumb_to(b, b->maximum()); }},
        {Qt::Key_Home, Qt::ShiftModifier, true, [](QScrollBar* b) { drag_thumb_to(b, b->minimum()); }},
    };
    for (const auto& c : cases) {
      QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
      c.on_bar(b_.bar(c.vertical));
      compare_editors();
    }
    // Home and End reach the ends of the range.
    QTest::keyClick(a_.zoom(), Qt::Key_End);
    QCOMPARE(a_.state->doc.view.h_scroll, 1000);
    QTest::keyClick(a_.zoom(), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(a_.state->doc.view.v_scroll, 1000);
    QTest::keyClick(a_.zoom(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(a_.state->doc.view.v_scroll, -1000);
  }

  void ctrl_wheel_zooms_like_the_menu_around_the_mouse() {
    const QPoint at(300, 100);
    const struct {
      int angle;
      Qt::KeyboardModifiers modifiers;
      int command;
    } cases[] = {
        {120, Qt::ControlModifier, cmd::HZoomIn},
        {-120, Qt::ControlModifier, cmd::HZoomOut},
        {120, Qt::ControlModifier | Qt::ShiftModifier, cmd::VZoomIn},
        {-120, Qt::ControlModifier | Qt::ShiftModifier, cmd::VZoomOut},
    };
    for (const auto& c : cases) {
      const ViewState before = a_.state->doc.view;
      const int index = index_at_column(before, at.x(), view_offset(before));
      const int code = code_at_row(before, at.y());
      wheel(a_.canvas(), c.angle, c.modifiers, at);
      b_.window->on_command(c.command);
      const ViewState& a = a_.state->doc.view;
      QCOMPARE(a.h_zoom_level, b_.state->doc.view.h_zoom_level);
      QCOMPARE(a.v_zoom_level, b_.state->doc.view.v_zoom_level);
      // The sample and the code under the mouse stay, as near as one step
      // of the scroll position (a thousandth of the range) can place them.
      const int z = horizontal_zoom_factor(a.h_zoom_level);
      const int v = vertical_zoom_factor(a.v_zoom_level);
      QVERIFY(std::abs(index_at_column(a, at.x(), view_offset(a)) - index) <= 131071 * (z - 1) / z / 2000 + 1);
      QVERIFY(std::abs(code_at_row(a, at.y()) - code) <= 2047 * (v - 1) / v / 2000 + 1);
      QCOMPARE(a_.bar(false)->value(), horizontal_bar(a).position);
      QCOMPARE(a_.bar(true)->value(), vertical_bar(a).position);
      QCOMPARE(a_.zoom()->geometry(), b_.zoom()->geometry());
      // Put the second editor where the first one scrolled to.
      b_.state->doc.view.h_scroll = a.h_scroll;
      b_.state->doc.view.v_scroll = a.v_scroll;
      b_.window->on_command(cmd::HZoomIn);
      b_.window->on_command(cmd::HZoomOut);
      a_.window->on_command(cmd::HZoomIn);
      a_.window->on_command(cmd::HZoomOut);
      compare_editors();
    }
  }

  void nothing_moves_while_a_transfer_runs() {
    a_.state->transfer_busy = 1;
    const ViewState before = a_.state->doc.view;
    wheel(a_.canvas(), -120, Qt::NoModifier);
    wheel(a_.canvas(), 120, Qt::ControlModifier);
    QTest::keyClick(a_.zoom(), Qt::Key_Right);
    QTest::keyClick(a_.zoom(), Qt::Key_End);
    QCOMPARE(a_.state->doc.view.h_scroll, before.h_scroll);
    QCOMPARE(a_.state->doc.view.h_zoom_level, before.h_zoom_level);
    a_.state->transfer_busy = 0;
  }
};

QTEST_MAIN(WheelKeysTest)
#include "wheel_keys_test.moc"
