// Print into a PDF file: made whole in memory and saved through the saving
// path, so a failure leaves the previous file and says why.
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "printing/print_commands.h"

using namespace zrt;

class PrintToFileTest : public QObject {
  Q_OBJECT

 private slots:
  void pdf_file_is_complete_or_the_failure_is_named() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto state = std::make_unique<AppState>();
    state->document_open = true;
    state->doc.last_index = 999;
    app::PrintCommands printing;
    printing.printer().setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    QVERIFY(!printing.print_page(*state).has_value());
    QFile pdf(dir.filePath(QStringLiteral("page.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
    printing.printer().setOutputFileName(dir.filePath(QStringLiteral("taken.pdf")));
    const auto failed = printing.print_page(*state);
    QVERIFY(failed.has_value());
    QCOMPARE(QString::fromStdString(failed->reason), QStringLiteral("Is a directory"));
    QCOMPARE(QString::fromStdString(failed->path), dir.filePath(QStringLiteral("taken.pdf")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
  }
};

QTEST_MAIN(PrintToFileTest)
#include "print_to_file_test.moc"
