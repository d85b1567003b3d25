// The File commands through the frame: naming, Open of a foreign file, Save
// questions and formats, and the Exit flows.
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "frame_test_case.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

using namespace zrt;

class FileCommandsGuiTest : public test::FrameTestCase {
  Q_OBJECT

  QString title() const {
    auto* sub = frame_->client_area()->subWindowList().value(0);
    return sub ? sub->windowTitle() : QString();
  }
  void new_document() {
    test::press_in_dialog("ok");  // SELECT SCALE
    frame_->on_command(cmd::New);
  }

 private slots:
  void initTestCase() { enter_folder(); }
  void init() { make_state_and_frame(); }
  void cleanup() {
    state_->doc.saved = true;
    close_frame();
  }

  void fourth_new_is_test_signal3() {
    for (int i = 0; i < 4; ++i) new_document();
    QCOMPARE(title(), QStringLiteral("TEST_SIGNAL3.dat"));
    QCOMPARE(frame_->client_area()->subWindowList().size(), 1);
    QVERIFY(frame_->menu_action(cmd::Save)->isEnabled());
  }

  void open_of_a_foreign_file_gives_an_empty_document_and_keeps_the_counter() {
    QFile foreign(path("foreign.dat"));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a waveform\n");
    foreign.close();
    test::choose_file(path("foreign.dat"));
    frame_->on_command(cmd::Open);
    QCOMPARE(title(), path("foreign.dat"));
    QCOMPARE(state_->doc.last_index, -1);
    QCOMPARE(state_->document_counter, 0);
    new_document();
    QCOMPARE(title(), QStringLiteral("TEST_SIGNAL0.dat"));
  }

  void save_answered_no_writes_nothing_and_txt_writes_text() {
    new_document();
    state_->doc.last_index = 2;
    state_->document_name = path("wave.TXT").toStdString();
    test::answer_message_box(QMessageBox::No);
    frame_->on_command(cmd::Save);
    QVERIFY(!QFile::exists(path("wave.TXT")));
    QString asked;
    test::answer_message_box(QMessageBox::Yes, &asked);
    frame_->on_command(cmd::Save);
    QCOMPARE(asked, QStringLiteral("Save changes to ") + path("wave.TXT"));
    QFile written(path("wave.TXT"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("SAMPLING  = "));
    QCOMPARE(state_->doc.saved, true);
  }

  void exit_with_unchanged_document_closes_it_then_asks() {
    new_document();
    QString asked;
    test::answer_message_box(QMessageBox::Cancel, &asked);
    frame_->on_command(cmd::Exit);
    QCOMPARE(asked, QStringLiteral("Exit Application"));
    QVERIFY(!state_->document_open);
    QVERIFY(frame_->isVisible());
  }

  void exit_with_changed_document_cancelled_keeps_it_and_asks_nothing_more() {
    new_document();
    state_->doc.last_index = 5;
    state_->doc.saved = false;
    QString asked;
    test::answer_message_box(QMessageBox::Cancel, &asked);
    frame_->on_command(cmd::Exit);
    QCOMPARE(asked, QStringLiteral("Save changes to TEST_SIGNAL0.dat"));
    QVERIFY(state_->document_open);
    QVERIFY(frame_->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
  }
};

QTEST_MAIN(FileCommandsGuiTest)
#include "file_commands_gui_test.moc"
