// The frame window: start-up state, layout of the bars, marks and routing.
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "editor/canvas.h"
#include "editor/document_window.h"
#include "frame_test_case.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

using namespace zrt;

class FrameTest : public test::FrameTestCase {
  Q_OBJECT

 private slots:
  void initTestCase() { enter_folder(); }
  void init() { state_ = std::make_unique<AppState>(); }
  void cleanup() { close_frame(); }

  void first_start_shows_no_bars_and_the_client_fills_the_frame() {
    make_frame();
    QCOMPARE(frame_->windowTitle(), QStringLiteral("ZRT770 ARBITRARY WAVEFORM DATA"));
    QVERIFY(!frame_->tool_bar()->isVisible());
    QVERIFY(!frame_->status_bar_widget()->isVisible());
    QVERIFY(!frame_->menu_action(cmd::ToolBar)->isChecked());
    QVERIFY(!frame_->menu_action(cmd::StatusBar)->isChecked());
    QVERIFY(frame_->menu_action(cmd::ViewWindow)->isChecked());
    QCOMPARE(frame_->client_area()->geometry(), frame_->frame_client()->rect());
    QVERIFY(frame_->menu_action(cmd::FreeHand)->isChecked());
    QVERIFY(frame_->menu_action(cmd::XScaleTime)->isChecked());
    QVERIFY(frame_->menu_action(cmd::YScaleAmpl)->isChecked());
    QVERIFY(frame_->toolbar_action(cmd::FreeHand)->isChecked());
    QVERIFY(!frame_->toolbar_action(cmd::Select)->isChecked());
  }

  void document_only_commands_are_greyed_without_a_document() {
    make_frame();
    for (int id : {cmd::Save, cmd::SaveAs, cmd::Close, cmd::DataExport, cmd::Print, cmd::Transmit, cmd::Undo, cmd::Abs,
                   cmd::Resize, cmd::SelectAll, cmd::WaveForms, cmd::ViewWindow, cmd::MirrorVertical, cmd::SelectScale})
      QVERIFY2(!frame_->menu_action(id)->isEnabled(), qPrintable(QString::number(id)));
    for (int id : {cmd::New, cmd::Open, cmd::DataImport, cmd::PrinterSetup, cmd::Exit, cmd::FreeHand, cmd::About,
                   cmd::HZoomIn, cmd::XScaleLength})
      QVERIFY2(frame_->menu_action(id)->isEnabled(), qPrintable(QString::number(id)));
  }

  void menu_bar_and_toolbar_follow_the_tables() {
    make_frame();
    QStringList titles;
    for (QAction* a : frame_->menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Math", "&Options", "&Help"}));
    const auto actions = frame_->tool_bar()->actions();
    QCOMPARE(actions.size(), 20);
    const QStringList tips = {"",
                              "New",
                              "Open...",
                              "Save",
                              "",
                              "Undo",
                              "Cut",
                              "Copy",
                              "Paste",
                              "Delete",
                              "",
                              "Horizontal Zoom In",
                              "Horizontal Zoom Out",
                              "",
                              "Select ",
                              "Free Hand",
                              "Line",
                              "",
                              "",
                              "Exit"};
    for (int i = 0; i < 20; ++i) {
      QCOMPARE(actions[i]->isSeparator(), tips[i].isEmpty());
      if (!actions[i]->isSeparator()) {
        QCOMPARE(actions[i]->toolTip(), tips[i]);
        QVERIFY(actions[i]->isEnabled());
        QVERIFY(!actions[i]->icon().isNull());
      }
    }
  }

  void both_bars_give_the_client_and_status_parts() {
    state_->transfer.toolbar_visible = true;
    state_->transfer.statusbar_visible = true;
    make_frame();
    QVERIFY(frame_->menu_action(cmd::ToolBar)->isChecked());
    frame_->frame_client()->resize(800, 600);
    frame_->lay_out_client();
    QCOMPARE(frame_->client_area()->geometry(), QRect(0, 28, 800, 555));
    QCOMPARE(frame_->tool_bar()->height(), 28);
    QCOMPARE(frame_->status_bar_widget()->geometry(), QRect(0, 583, 800, 17));
    QCOMPARE(frame_->status_part(0)->geometry().right() + 1, 550);
    QCOMPARE(frame_->status_part(1)->geometry().right() + 1, 700);
    QCOMPARE(frame_->status_part(2)->geometry().right() + 1, 800);
  }

  void toggles_flip_the_bars_and_view_window_needs_a_document() {
    make_frame();
    frame_->frame_client()->resize(800, 600);
    frame_->on_command(cmd::ToolBar);
    QVERIFY(frame_->tool_bar()->isVisible());
    QVERIFY(frame_->menu_action(cmd::ToolBar)->isChecked());
    QCOMPARE(frame_->client_area()->geometry(), QRect(0, 28, 800, 572));
    frame_->on_command(cmd::StatusBar);
    QCOMPARE(frame_->client_area()->geometry(), QRect(0, 28, 800, 555));
    QCOMPARE(state_->transfer.statusbar_visible, true);
    frame_->on_command(cmd::ToolBar);
    QCOMPARE(frame_->client_area()->geometry(), QRect(0, 0, 800, 583));
    frame_->on_command(cmd::ViewWindow);
    QCOMPARE(state_->view_window_visible, true);
    QVERIFY(frame_->menu_action(cmd::ViewWindow)->isChecked());
  }

  void tool_commands_move_both_marks() {
    make_frame();
    frame_->on_command(cmd::Line);
    QCOMPARE(state_->editor.tool, EditTool::Line);
    QVERIFY(frame_->menu_action(cmd::Line)->isChecked());
    QVERIFY(frame_->toolbar_action(cmd::Line)->isChecked());
    QVERIFY(!frame_->toolbar_action(cmd::FreeHand)->isChecked());
    // Clicking the held-down button again keeps it down.
    frame_->toolbar_action(cmd::Line)->trigger();
    QVERIFY(frame_->toolbar_action(cmd::Line)->isChecked());
    QVERIFY(frame_->menu_action(cmd::Line)->isChecked());
    state_->editor.drag_state = DragState::SelectRubber;
    frame_->on_command(cmd::Line);  // same tool: drag state reset, marks unchanged
    QCOMPARE(state_->editor.drag_state, DragState::Idle);
    QVERIFY(frame_->menu_action(cmd::Line)->isChecked());
  }

  void scale_commands_set_the_modes() {
    make_frame();
    frame_->on_command(cmd::XScaleLength);
    frame_->on_command(cmd::YScalePercent);
    QCOMPARE(state_->x_scale, cmd::XScaleLength);
    QCOMPARE(state_->y_scale, cmd::YScalePercent);
    QVERIFY(frame_->menu_action(cmd::XScaleLength)->isChecked());
    QVERIFY(!frame_->menu_action(cmd::XScaleTime)->isChecked());
    QVERIFY(frame_->menu_action(cmd::YScalePercent)->isChecked());
  }

  void select_all_takes_the_levels_at_the_canvas_top_and_bottom_edges() {
    // A settings file of its own: closing the document writes it.
    make_frame("select_all.ini");
    new_document();
    state_->doc.last_index = 99;
    // The visible area runs from row 0 to the bottom edge e: the full code
    // range at vertical level 0, half of it (centred) at level 1.
    const struct {
      int level;
      int top, bottom;
    } cases[] = {{0, 2047, -2047}, {1, 1023, -1023}};
    for (const auto& c : cases) {
      state_->doc.view.v_zoom_level = c.level;
      QTest::qWait(20);  // the repaints of earlier commands are done, as between two clicks
      frame_->on_command(cmd::SelectAll);
      QCOMPARE(int(state_->selection.top), c.top);
      QCOMPARE(int(state_->selection.bottom), c.bottom);
      QCOMPARE(state_->selection.start, 0);
      QCOMPARE(state_->selection.end, 99);
    }
    QCOMPARE(state_->editor.tool, EditTool::Select);
    // The whole canvas shows as selected, also once the event loop has run
    // the repaints that the command asked for.
    QTest::qWait(50);
    const auto* canvas = static_cast<app::Canvas*>(frame_->document_window()->zoom_window()->canvas());
    QVERIFY(canvas->isVisible());
    QCOMPARE(canvas->image().pixel(5, 5) & 0xffffff, 0xffffffu);  // black background, inverted
    state_->doc.saved = true;
  }

  void transfer_busy_makes_routing_return_at_once() {
    make_frame();
    state_->transfer_busy = true;
    frame_->on_command(cmd::ToolBar);
    frame_->menu_action(cmd::Select)->trigger();  // the toolkit moves the mark itself
    QCOMPARE(state_->transfer.toolbar_visible, false);
    QCOMPARE(state_->editor.tool, EditTool::FreeHand);
    QVERIFY(frame_->menu_action(cmd::FreeHand)->isChecked());
    QVERIFY(!frame_->close());  // close requests are refused too
    state_->transfer_busy = false;
  }

  void clock_writes_hours_minutes_seconds() {
    make_frame();
    frame_->tick_clock();
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d$"))
                .match(frame_->status_part(2)->text())
                .hasMatch());
  }

  void exit_without_document_asks_and_cancel_keeps_running() {
    make_frame();
    QString asked;
    test::answer_message_box(QMessageBox::Cancel, &asked);
    frame_->on_command(cmd::Exit);
    QCOMPARE(asked, QStringLiteral("Exit Application"));
    QVERIFY(frame_->isVisible());
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("ZRT770.ini"))));
    test::answer_message_box(QMessageBox::Ok);
    frame_->on_command(cmd::Exit);
    QVERIFY(!frame_->isVisible());
    // Shut-down writes the settings file.
    QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("ZRT770.ini"))));
  }
};

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
