// The file dialogs: filters as users read them, the platform's chooser
// allowed, and never a start in a pseudo-file system.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "dialogs/file_dialog_start.h"
#include "document/app_state.h"
#include "document/command_ids.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

using namespace zrt;

class FileDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { test::expect_no_waiting_answers(); }
  void start_path_leaves_pseudo_file_systems_for_home() {
    const QString home = QStringLiteral("/home/u");
    const struct {
      const char* name;
      const char* current;
      const char* start;
    } cases[] = {
        {"", "/work", "/work"},
        {"", "/proc/self", "/home/u"},
        {"/proc/kmsg", "/work", "/home/u/kmsg"},
        {"/sys/kernel/wave.dat", "/work", "/home/u/wave.dat"},
        {"/dev/null", "/work", "/home/u/null"},
        {"/dev", "/work", "/home/u/dev"},  // a dialog given the folder itself would open it
        {"/proc/../tmp/w.dat", "/work", "/tmp/w.dat"},
        {"wave.dat", "/work", "/work/wave.dat"},
        {"wave.dat", "/proc", "/home/u/wave.dat"},
        {"/devices/w.dat", "/work", "/devices/w.dat"},
        {"/processed/w.dat", "/work", "/processed/w.dat"},
    };
    for (const auto& c : cases) {
      QCOMPARE(app::file_dialog_start(QString::fromLatin1(c.name), QString::fromLatin1(c.current), home),
               QString::fromLatin1(c.start));
    }
    // A folder link that leads into /proc counts as /proc.
    QTemporaryDir dir;
    QVERIFY(QFile::link(QStringLiteral("/proc/self"), dir.filePath(QStringLiteral("me"))));
    QCOMPARE(app::file_dialog_start(dir.filePath(QStringLiteral("me/status")), QStringLiteral("/work"), home),
             QStringLiteral("/home/u/status"));
  }

  void open_dialog_after_a_failed_save_in_proc_starts_at_home() {
    AppState state;
    app::FrameWindow frame(state, QDir::temp().filePath(QStringLiteral("file_dialog_test.ini")));
    state.name_buffer = "/proc/kmsg";
    QString directory;
    QStringList filters;
    bool native_forbidden = true;
    test::when_modal_of<QFileDialog>([&](QFileDialog* dialog) {
      directory = dialog->directory().absolutePath();
      filters = dialog->nameFilters();
      native_forbidden = dialog->testOption(QFileDialog::DontUseNativeDialog);
      dialog->reject();
    });
    frame.on_command(cmd::Open);
    QCOMPARE(directory, QDir::homePath());
    // Qt shows the double blank of "All  files" as one.
    QCOMPARE(filters, QStringList({QStringLiteral("Data files (*.dat)"), QStringLiteral("All files (*)")}));
    QVERIFY(!native_forbidden);
    QVERIFY(!state.document_open);
  }
};

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
