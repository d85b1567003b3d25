// The editor's read path on files that are no regular files: the FILE
// argument and Open never wait on a named pipe without a writer, and say
// that it cannot be read where they report at all.
#include <sys/stat.h>

#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "frame_test_case.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

using namespace zrt;

class HostileFilesGuiTest : public test::FrameTestCase {
  Q_OBJECT

  std::string pipe(const char* name) const {
    const std::string fifo = path(name).toStdString();
    ::mkfifo(fifo.c_str(), 0600);
    return fifo;
  }

 private slots:
  void initTestCase() { enter_folder(); }
  void init() { make_state_and_frame(); }
  void cleanup() { close_frame(); }

  void a_pipe_as_file_argument_is_a_file_that_cannot_be_read() {
    // Native: as Open of an unreadable file, an empty document and no word.
    const std::string native = pipe("pipe.dat");
    frame_->open_file_argument(native);
    QCOMPARE(frame_->client_area()->subWindowList().size(), 1);
    QCOMPARE(state_->document_name, native);
    QCOMPARE(state_->doc.last_index, -1);
    QCOMPARE(state_->document_counter, 0);
    // NumPy: refused with the reason, nothing created.
    QString said;
    test::answer_message_box(QMessageBox::Ok, &said);
    const std::string npy = pipe("pipe.npy");
    frame_->open_file_argument(npy);
    QCOMPARE(said, QStringLiteral("Could not import ") + QString::fromStdString(npy) +
                       QStringLiteral("\nnot a regular file"));
    QCOMPARE(state_->document_name, native);
  }

  void open_of_a_pipe_does_not_wait() {
    test::choose_file(QString::fromStdString(pipe("open.dat")));
    frame_->on_command(cmd::Open);
    QCOMPARE(state_->doc.last_index, -1);
    QCOMPARE(state_->document_counter, 0);
  }
};

QTEST_MAIN(HostileFilesGuiTest)
#include "hostile_files_gui_test.moc"
