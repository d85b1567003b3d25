// The FORMULA dialog on the real widgets: typing redraws the preview, an
// error shows its line with the position marked and disables OK, and OK in
// the frame leads to an insertion at the next click.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "dialogs/formula_dialog.h"
#include "document/app_state.h"
#include "document/command_ids.h"
#include "editor/document_window.h"
#include "editor/zoom_window.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

using namespace zrt;

class FormulaDialogTest : public QObject {
  Q_OBJECT

  static void retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
  }

 private slots:
  void cleanup() { test::expect_no_waiting_answers(); }
  void typing_redraws_the_preview() {
    auto state = std::make_unique<AppState>();
    app::FormulaDialog dialog(*state);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.expression_field()->text(), QStringLiteral("A*sin(2*pi*x)"));
    QCOMPARE(dialog.length_field()->text(), QStringLiteral("10000"));
    QCOMPARE(dialog.preview_rows()[45], 0);  // full scale at a quarter cycle

    retype(dialog.expression_field(), QStringLiteral("0.5*A*square(x)"));
    QTRY_COMPARE(dialog.preview_rows()[45], 30);
    QCOMPARE(dialog.preview_rows()[135], 88);
    const QImage picture = dialog.preview()->grab().toImage();
    QCOMPARE(picture.pixelColor(45, 30), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(45, 59), QColor(255, 255, 0));  // the centre line
    QCOMPARE(picture.pixelColor(45, 80), QColor(Qt::white));
    QVERIFY(dialog.ok_button()->isEnabled());

    // Too long for the field's digits: read as 131072, the field left as typed.
    retype(dialog.length_field(), QStringLiteral("999999"));
    retype(dialog.expression_field(), QStringLiteral("3*A*(x - 0.5)"));
    QTRY_VERIFY(dialog.message_line()->text().contains(QStringLiteral("limited to +-2047")));
    QCOMPARE(dialog.length_field()->text(), QStringLiteral("999999"));
    QVERIFY(dialog.ok_button()->isEnabled());
  }

  void an_error_shows_its_line_and_disables_ok() {
    auto state = std::make_unique<AppState>();
    app::FormulaDialog dialog(*state);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto rows = dialog.preview_rows();

    retype(dialog.expression_field(), QStringLiteral("A*z + 1"));
    QTRY_VERIFY(!dialog.ok_button()->isEnabled());
    const QString line = dialog.message_line()->text();
    QVERIFY2(line.contains(QStringLiteral("found at position 2")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("A*<span style=\"background:#ff9090\">z</span> + 1")), qPrintable(line));
    QCOMPARE(dialog.preview_rows(), rows);  // the last good picture stays

    retype(dialog.expression_field(), QStringLiteral("1/(i - 7)"));
    QTRY_VERIFY(dialog.message_line()->text().contains(QStringLiteral("index 7 is not finite")));
    QVERIFY(!dialog.ok_button()->isEnabled());

    retype(dialog.expression_field(), QStringLiteral("A*x"));
    QTRY_VERIFY(dialog.ok_button()->isEnabled());
    QCOMPARE(dialog.message_line()->text(), QString());
  }

  void ok_then_a_click_inserts_the_samples() {
    QTemporaryDir dir;
    auto state = std::make_unique<AppState>();
    app::FrameWindow frame(*state, dir.filePath(QStringLiteral("ZRT770.ini")));
    frame.resize(900, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(!frame.menu_action(cmd::Formula)->isEnabled());  // greyed without a document
    test::press_in_dialog("ok");                             // SELECT SCALE
    frame.on_command(cmd::New);
    QVERIFY(state->document_open);
    QCOMPARE(frame.menu_action(cmd::Formula)->text(), QStringLiteral("F&ormula..."));
    QVERIFY(frame.menu_action(cmd::Formula)->isEnabled());

    QString prompt;
    test::when_modal_of<app::FormulaDialog>([&prompt](app::FormulaDialog* dialog) {
      dialog->expression_field()->setText(QStringLiteral("0.25*A"));
      dialog->length_field()->setText(QStringLiteral("100"));
      test::answer_message_box(QMessageBox::Ok, &prompt);
      dialog->ok_button()->click();
    });
    frame.menu_action(cmd::Formula)->trigger();
    QCOMPARE(prompt, QStringLiteral(" Set Start Point. "));
    QCOMPARE(state->pending_math, cmd::WaveForms);
    QCOMPARE(state->editor.tool, EditTool::Select);
    QCOMPARE(state->standard_length, 100);
    QCOMPARE(state->formula.expression, std::string("0.25*A"));

    QWidget* canvas = frame.document_window()->zoom_window()->canvas();
    // A Select "click" is the two corners at one point: the start point.
    const QPoint start(1, canvas->height() / 2);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, start);
    QCOMPARE(state->pending_math, cmd::WaveForms);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, start);
    QCOMPARE(state->pending_math, 0);
    QVERIFY(state->doc.last_index >= 99);
    const int last = state->doc.last_index;
    int inserted = 0;
    for (int j = 0; j <= last; ++j) inserted += state->doc.samples[static_cast<std::size_t>(j)] == 512;
    QCOMPARE(inserted, 100);  // 0.25 x 2047 = 511.75
    frame.on_command(cmd::Undo);
    QCOMPARE(state->doc.last_index, -1);
    state->doc.saved = true;
  }
};

QTEST_MAIN(FormulaDialogTest)
#include "formula_dialog_test.moc"
