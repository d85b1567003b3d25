// Printer Setup is a set-up dialog whose choice holds for the next Print;
// Print to a PDF file proposes the document's own name and folder.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/document.h"
#include "modal_answers.h"
#include "printing/print_commands.h"

using namespace zrt;

namespace {

QLineEdit* file_field(QWidget* dialog) { return dialog->findChild<QLineEdit*>(QStringLiteral("filename")); }

void choose_pdf_output(QWidget* dialog) {
  auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
  QVERIFY(printers != nullptr);
  const int pdf = printers->findText(QStringLiteral("Print to File (PDF)"));
  QVERIFY(pdf >= 0);
  printers->setCurrentIndex(pdf);
}

QPushButton* accept_button(QWidget* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  return buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

}  // namespace

class PrinterSetupTest : public QObject {
  Q_OBJECT
  std::unique_ptr<AppState> state_;
  std::unique_ptr<QTemporaryDir> dir_;

  QString in_dir(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }

 private slots:
  void cleanup() { test::expect_no_waiting_answers(); }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    state_ = std::make_unique<AppState>();
    reset_document(*state_);
    state_->document_open = true;
    state_->doc.last_index = 999;
    state_->document_name = in_dir("wave.dat").toStdString();
  }

  void setup_confirms_with_ok_prints_nothing_and_the_choice_holds_for_print() {
    app::PrintCommands printing;
    QString title, ok_text, proposed;
    test::when_modal_of<QPrintDialog>([&](QPrintDialog* dialog) {
      title = dialog->windowTitle();
      if (QPushButton* ok = accept_button(dialog)) ok_text = ok->text();
      choose_pdf_output(dialog);
      if (QLineEdit* file = file_field(dialog)) proposed = file->text();
      accept_button(dialog)->click();
    });
    printing.printer_setup(nullptr, *state_);
    QCOMPARE(title, QStringLiteral("Printer Setup"));
    QCOMPARE(ok_text, QStringLiteral("OK"));
    QCOMPARE(proposed, in_dir("wave.pdf"));
    QCOMPARE(printing.printer().outputFileName(), in_dir("wave.pdf"));
    QVERIFY(!QFile::exists(in_dir("wave.pdf")));  // setting up printed nothing

    // Print starts from that choice; its button prints.
    QString print_file, print_text;
    test::when_modal_of<QPrintDialog>([&](QPrintDialog* dialog) {
      if (QLineEdit* file = file_field(dialog)) print_file = file->text();
      print_text = accept_button(dialog)->text();
      accept_button(dialog)->click();
    });
    QVERIFY(!printing.print(nullptr, *state_).has_value());
    QCOMPARE(print_file, in_dir("wave.pdf"));
    QCOMPARE(print_text, QStringLiteral("&Print"));
    QFile pdf(in_dir("wave.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF-"));
  }

  void a_cancelled_setup_keeps_the_previous_choice() {
    app::PrintCommands printing;
    printing.printer().setOutputFileName(in_dir("kept.pdf"));
    test::when_modal_of<QPrintDialog>([&](QPrintDialog* dialog) {
      choose_pdf_output(dialog);
      file_field(dialog)->setText(in_dir("other.pdf"));
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      buttons->button(QDialogButtonBox::Cancel)->click();
    });
    printing.printer_setup(nullptr, *state_);
    QCOMPARE(printing.printer().outputFileName(), in_dir("kept.pdf"));
  }

  void print_proposes_the_documents_name_in_its_folder() {
    app::PrintCommands printing;
    state_->document_name = "TEST_SIGNAL0.dat";
    QString proposed;
    test::when_modal_of<QPrintDialog>([&](QPrintDialog* dialog) {
      choose_pdf_output(dialog);
      if (QLineEdit* file = file_field(dialog)) proposed = file->text();
      qobject_cast<QDialog*>(dialog)->reject();
    });
    QVERIFY(!printing.print(nullptr, *state_).has_value());
    QCOMPARE(proposed, QDir::current().filePath(QStringLiteral("TEST_SIGNAL0.pdf")));

    const struct {
      const char* document;
      const char* pdf;
    } cases[] = {{"/data/runs/wave.txt", "/data/runs/wave.pdf"},
                 {"/data/runs.old/wave", "/data/runs.old/wave.pdf"},
                 {"/data/w.v2.dat", "/data/w.v2.pdf"}};
    for (const auto& c : cases) QCOMPARE(app::proposed_pdf_path(c.document), QString::fromLatin1(c.pdf));
  }
};

QTEST_MAIN(PrinterSetupTest)
#include "printer_setup_test.moc"
