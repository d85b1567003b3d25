// Data Import and Data Export of CSV, WAV and NumPy files through the frame,
// and the editor's FILE argument.
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "files/native_file.h"
#include "frame_test_case.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

using namespace zrt;

namespace {

struct ScaleOpening {
  QString sampling;
  QString amplitude;
};

// Records the texts SELECT SCALE opened with and presses `button`.
void answer_scale(ScaleOpening* seen, const char* button) {
  test::when_modal_with<QLineEdit>(
      QStringLiteral("field101"),
      [=](QWidget* w) {
        seen->sampling = w->findChild<QLineEdit*>(QStringLiteral("field101"))->text();
        if (auto* amplitude = w->findChild<QLineEdit*>(QStringLiteral("field104"))) seen->amplitude = amplitude->text();
        test::click_named(w, QString::fromLatin1(button));
      },
      QStringLiteral("SELECT SCALE dialog"));
}

}  // namespace

class DataFormatsGuiTest : public test::FrameTestCase {
  Q_OBJECT

  void write(const char* name, const QByteArray& bytes) const {
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  int windows() const { return static_cast<int>(frame_->client_area()->subWindowList().size()); }

 private slots:
  void initTestCase() { enter_folder(); }
  void init() { make_state_and_frame(); }
  void cleanup() {
    state_->doc.saved = true;
    close_frame();
  }

  void import_opens_select_scale_with_what_the_file_implies() {
    write("scope.csv", "Time;CH1\n0;1,2345\n0,0001;-3,14159\n0,0002;99\n");
    ScaleOpening seen;
    QString message;
    test::choose_file(path("scope.csv"), {}, [&] {
      answer_scale(&seen, "ok");
      // Then the message about the clamped sample.
      test::answer_message_box(QMessageBox::Ok, &message);
    });
    frame_->on_command(cmd::DataImport);
    QCOMPARE(seen.sampling, QStringLiteral("10000"));
    QCOMPARE(seen.amplitude, QStringLiteral("15"));  // 99 V, limited to the dialog's 15
    QCOMPARE(windows(), 1);
    QCOMPARE(state_->doc.length(), 3);
    QCOMPARE(state_->doc.sampling_frequency, 10000);
    QCOMPARE(state_->default_sampling_frequency, 10000);  // OK set the defaults
    QCOMPARE(state_->doc.samples[2], SampleCode{2047});
    QVERIFY2(message.contains(QStringLiteral("1 sample(s) outside the amplitude range were clamped")),
             qPrintable(message));
  }

  void cancel_in_select_scale_creates_no_document_window() {
    const QByteArray dict = "{'descr': '<f8', 'fortran_order': False, 'shape': (0,), }\n";
    write("wave.npy", QByteArray("\x93NUMPY\x01\x00", 8) + char(dict.size()) + '\0' + dict);
    write("few.csv", "0.5\n");
    ScaleOpening seen;
    test::choose_file(path("few.csv"), {}, [&] { answer_scale(&seen, "cancel"); });
    frame_->on_command(cmd::DataImport);
    QCOMPARE(seen.amplitude, QStringLiteral("0.5"));
    QCOMPARE(windows(), 0);
    QVERIFY(!state_->document_open);
    QCOMPARE(state_->document_counter, 0);
    // A refused file: one message, and no window either.
    QString message;
    test::choose_file(path("wave.npy"), {}, [&] { test::answer_message_box(QMessageBox::Ok, &message); });
    frame_->on_command(cmd::DataImport);
    QCOMPARE(windows(), 0);
    QVERIFY2(message.contains(QStringLiteral("wave.npy")) && message.contains(QStringLiteral("no numbers")),
             qPrintable(message));
  }

  void uneven_time_steps_ask_to_resample_at_the_frequency_chosen() {
    write("adaptive.csv", "time,V(out)\n0,0\n0.001,1\n0.003,3\n0.004,4\n");
    QString question;
    test::choose_file(path("adaptive.csv"), {}, [&] {
      test::when_modal_of<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        test::click_button(box, QStringLiteral("Cancel"));
      });
    });
    frame_->on_command(cmd::DataImport);
    QVERIFY2(question.contains(QStringLiteral("The time steps vary (smallest 0.001 s, largest 0.002 s).")),
             qPrintable(question));
    QCOMPARE(windows(), 0);
    ScaleOpening seen;
    QString message;
    test::choose_file(path("adaptive.csv"), {}, [&] {
      test::when_modal_of<QMessageBox>([&](QMessageBox* box) {
        test::click_button(box, QStringLiteral("Resample"));
        answer_scale(&seen, "ok");
        test::answer_message_box(QMessageBox::Ok, &message);
      });
    });
    frame_->on_command(cmd::DataImport);
    QCOMPARE(seen.sampling, QStringLiteral("1000"));
    QCOMPARE(windows(), 1);
    QCOMPARE(state_->doc.length(), 5);
    QCOMPARE(state_->doc.sampling_frequency, 1000);
    QVERIFY2(message.contains(QStringLiteral("were resampled at 1000 Hz: 5 samples")), qPrintable(message));
  }

  void several_value_columns_ask_which_to_read() {
    write("two.csv", "time,CH1,CH2\n0,1,-1\n0.001,2,-2\n");
    QStringList offered;
    ScaleOpening seen;
    test::choose_file(path("two.csv"), {}, [&] {
      test::when_modal_of<QInputDialog>([&](QInputDialog* dialog) {
        offered = dialog->comboBoxItems();
        dialog->setTextValue(offered.value(1));
        dialog->accept();
        answer_scale(&seen, "ok");
      });
    });
    frame_->on_command(cmd::DataImport);
    QCOMPARE(offered, (QStringList{QStringLiteral("1. CH1"), QStringLiteral("2. CH2")}));
    QCOMPARE(windows(), 1);
    QCOMPARE(state_->doc.length(), 2);
    QVERIFY(state_->doc.samples[1] < 0);  // CH2's -2 V
  }

  void export_writes_the_format_of_the_chosen_filter_or_name() {
    test::press_in_dialog("ok");
    frame_->on_command(cmd::New);
    state_->doc.samples[0] = 2047;
    state_->doc.samples[1] = -5;
    state_->doc.last_index = 1;
    test::choose_file(path("plain"), QStringLiteral("WAV files (*.wav)"));
    frame_->on_command(cmd::DataExport);
    QVERIFY2(QFile::exists(path("plain.wav")), qPrintable(QDir(dir_.path()).entryList().join(QLatin1Char(' '))));
    // The MATLAB and archive filters give their suffixes and formats.
    const struct {
      const char* filter;
      const char* name;
      QByteArray start;
    } archives[] = {{"MATLAB files (*.mat)", "plain.mat", "MATLAB 5.0 MAT-file"},
                    {"NumPy archives (*.npz)", "plain.npz", QByteArray("PK\x03\x04", 4)}};
    for (const auto& [filter, name, start] : archives) {
      test::choose_file(path("plain"), QString::fromLatin1(filter));
      frame_->on_command(cmd::DataExport);
      QFile written(path(name));
      QVERIFY2(written.open(QIODevice::ReadOnly), name);
      QVERIFY2(written.readAll().startsWith(start), name);
    }
    test::choose_file(path("named.npy"));
    frame_->on_command(cmd::DataExport);
    QVERIFY(QFile(path("named.npy")).open(QIODevice::ReadOnly));
    QFile npy(path("named.npy"));
    QVERIFY(npy.open(QIODevice::ReadOnly));
    QVERIFY(npy.readAll().startsWith("\x93NUMPY"));
    // Text stays the default filter: a bare name gets .txt, written as today.
    test::choose_file(path("bare"));
    frame_->on_command(cmd::DataExport);
    QFile text(path("bare.txt"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readAll().startsWith("SAMPLING  = 9.999MHz,"));
  }

  void file_argument_opens_native_and_imports_the_rest() {
    auto doc = std::make_unique<Document>();
    doc->sampling_frequency = 5000;
    doc->amplitude_range = 3.0f;
    doc->last_index = 0;
    doc->samples[0] = 100;
    QVERIFY(write_native_file(path("wave.dat").toStdString(), *doc));
    frame_->open_file_argument(path("wave.dat").toStdString());
    QCOMPARE(windows(), 1);
    QCOMPARE(state_->doc.sampling_frequency, 5000);
    QCOMPARE(state_->doc.samples[0], SampleCode{100});
    write("wave.tsv", "# zrt770 sampling=2000 amplitude=3\n0\t1.5\n0.0005\t-1.5\n");
    ScaleOpening seen;
    answer_scale(&seen, "ok");
    frame_->open_file_argument(path("wave.tsv").toStdString());
    QCOMPARE(seen.sampling, QStringLiteral("2000"));
    QCOMPARE(seen.amplitude, QStringLiteral("3"));
    QCOMPARE(windows(), 1);
    QCOMPARE(state_->document_name, path("wave.tsv").toStdString());
    QCOMPARE(state_->doc.samples[1], SampleCode{-1024});  // -1.5 / 3 x 2047 = -1023.5
  }
};

QTEST_MAIN(DataFormatsGuiTest)
#include "data_formats_gui_test.moc"
