// The editor's saves wait until the file and its folder are on the disk;
// the tool's path does not flush. fsync is counted by a definition in this
// program, which the saving path's calls reach before the C library's.
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "formats/waveform_files.h"
#include "frame_test_case.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

namespace {
int fsync_calls = 0;
}

extern "C" int fsync(int fd) {
  ++fsync_calls;
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

using namespace zrt;

class SaveFlushTest : public test::FrameTestCase {
  Q_OBJECT

  // fsync calls made by command `id` (the file and its folder: two).
  int flushes_of(int id) {
    const int before = fsync_calls;
    frame_->on_command(id);
    return fsync_calls - before;
  }

 private slots:
  void initTestCase() { enter_folder(); }
  void init() {
    make_state_and_frame();
    test::press_in_dialog("ok");  // SELECT SCALE
    frame_->on_command(cmd::New);
    state_->doc.last_index = 2;
    state_->doc.saved = false;
  }
  void cleanup() {
    state_->doc.saved = true;
    close_frame();
  }

  void save_save_as_and_data_export_flush_file_and_folder() {
    test::choose_file(path("as.dat"));
    QCOMPARE(flushes_of(cmd::SaveAs), 2);
    QVERIFY(QFile::exists(path("as.dat")));
    test::answer_message_box(QMessageBox::Yes);
    QCOMPARE(flushes_of(cmd::Save), 2);
    test::choose_file(path("out.csv"));
    QCOMPARE(flushes_of(cmd::DataExport), 2);
    QVERIFY(QFile::exists(path("out.csv")));
  }

  void the_tools_store_does_not_flush() {
    const int before = fsync_calls;
    QVERIFY(store_document(*state_, path("tool.dat").toStdString(), FileFormat::Native, Flush::No));
    QCOMPARE(fsync_calls, before);
  }
};

QTEST_MAIN(SaveFlushTest)
#include "save_flush_test.moc"
