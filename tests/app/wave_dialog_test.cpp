// The STANDARD WAVEFORM dialog driven through its real controls.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <set>

#include "dialogs/editing_dialogs.h"
#include "dialogs/wave_dialog.h"
#include "modal_answers.h"
#include "synthesis/generators.h"

using namespace zrt;
using namespace zrt::app;

class WaveDialogTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<AppState> state_;
  std::unique_ptr<WaveDialog> dialog_;

  QLineEdit* f(WaveField which) const { return dialog_->field(which); }
  void open() {
    dialog_ = std::make_unique<WaveDialog>(*state_);
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
  }
  // Types into a field the way a user does (replacing its text).
  void type(WaveField which, const QString& text) {
    f(which)->setFocus();
    f(which)->selectAll();
    QTest::keyClicks(f(which), text);
  }
  // A notification from another control: the focus moves to it.
  void leave_to(WaveField other) { f(other)->setFocus(); }

 private slots:
  void init() {
    state_ = std::make_unique<AppState>();
    state_->document_open = true;
    state_->doc.amplitude_range = 15.0f;
    state_->doc.sampling_frequency = 9999000;
  }
  void cleanup() {
    test::expect_no_waiting_answers();
    dialog_.reset();
  }

  // The blanks of the label texts line their names and units up: every
  // bracketed unit ends, and every eleven-character label ends, at one column.
  void labels_line_up_in_their_width() {
    open();
    const QStringList texts = {" LENGTH [w]", "  AMPL  [V]", " OFFSET [V]", " PHASE[deg]", "  DUTY  [%]",
                               " ZERO CROSS", " CYCLES ",    " DAMP FACT",  "  WAVEFORM"};
    std::set<int> unit_starts, ends;
    for (const QString& text : texts) {
      QLabel* label = nullptr;
      for (auto* l : dialog_->findChildren<QLabel*>())
        if (l->text() == text) label = l;
      QVERIFY2(label != nullptr, qPrintable(text));
      const QFontMetrics fm(label->font());
      QVERIFY2(fm.horizontalAdvance(text) < label->width(), qPrintable(text));
      if (text.size() == 11) ends.insert(fm.horizontalAdvance(text));
      if (text.endsWith(QLatin1String("]")) && !text.contains(QLatin1String("deg")))
        unit_starts.insert(fm.horizontalAdvance(text.left(text.indexOf(QLatin1Char('[')))));
    }
    QCOMPARE(unit_starts.size(), std::size_t{1});
    QCOMPARE(ends.size(), std::size_t{1});
  }

  void first_opening() {
    open();
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("STANDARD WAVEFORM"));
    QCOMPARE(dialog_->shape_list()->count(), 9);
    QCOMPARE(dialog_->shape_list()->currentText(), QStringLiteral("   SINE  "));
    const struct {
      WaveField field;
      const char* text;
      bool enabled;
    } expected[] = {{WaveField::Length, "10000", true},      {WaveField::Cycles, "1.0", true},
                    {WaveField::Amplitude, "15.0", true},    {WaveField::Offset, "0.0", true},
                    {WaveField::Phase, "0.0", true},         {WaveField::Duty, "50.0", false},
                    {WaveField::ZeroCrossings, "10", false}, {WaveField::Damping, "-5.0", false}};
    for (const auto& e : expected) {
      QCOMPARE(f(e.field)->text(), QString::fromUtf8(e.text));
      QCOMPARE(f(e.field)->isEnabled(), e.enabled);
      QCOMPARE(f(e.field)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
    QCOMPARE(state_->wave.working.amplitude, 2.0f);
  }

  void enable_switches() {
    open();
    const struct {
      int shape;
      bool cycles, amplitude, phase, duty, zero, damping;
    } cases[] = {{Noise, false, true, false, false, false, false},
                 {Dc, false, false, false, false, false, false},
                 {Square, true, true, true, true, false, false},
                 {SinX, true, true, true, false, true, false},
                 {ExpFall, true, true, true, false, false, true}};
    for (const auto& c : cases) {
      dialog_->shape_list()->setCurrentIndex(c.shape);
      QCOMPARE(state_->wave.shape, c.shape);
      QCOMPARE(f(WaveField::Cycles)->isEnabled(), c.cycles);
      QCOMPARE(f(WaveField::Amplitude)->isEnabled(), c.amplitude);
      QCOMPARE(f(WaveField::Phase)->isEnabled(), c.phase);
      QCOMPARE(f(WaveField::Duty)->isEnabled(), c.duty);
      QCOMPARE(f(WaveField::ZeroCrossings)->isEnabled(), c.zero);
      QCOMPARE(f(WaveField::Damping)->isEnabled(), c.damping);
      QVERIFY(f(WaveField::Offset)->isEnabled());
      QVERIFY(f(WaveField::Length)->isEnabled());
    }
  }

  void fields_are_read_when_another_control_notifies() {
    const struct {
      WaveField field;
      const char* typed;
      const char* shown;
    } cases[] = {
        {WaveField::Amplitude, "50%", "50%"},       {WaveField::Amplitude, "50.7%", "50%"},
        {WaveField::Amplitude, "20000%", "10000%"}, {WaveField::Offset, "-3%", "0%"},
        {WaveField::Offset, "-1500", "-1000.0"},    {WaveField::Phase, "400", "400"},
        {WaveField::Cycles, "250", "100.0"},        {WaveField::Length, "5", "8"},
        {WaveField::Duty, "100", "99.0"},
    };
    for (const auto& c : cases) {
      state_ = std::make_unique<AppState>();
      state_->doc.amplitude_range = 15.0f;
      choose_wave_shape(*state_, Square);  // DUTY enabled as well
      open();
      type(c.field, QString::fromUtf8(c.typed));
      QCOMPARE(f(c.field)->text(), QString::fromUtf8(c.typed));  // typing alone reads nothing
      leave_to(c.field == WaveField::Length ? WaveField::Cycles : WaveField::Length);
      QCOMPARE(f(c.field)->text(), QString::fromUtf8(c.shown));
    }
    QCOMPARE(state_->wave.working.duty, 0.99f);
  }

  void percent_and_phase_values() {
    open();
    type(WaveField::Amplitude, "50%");
    type(WaveField::Phase, "400");
    leave_to(WaveField::Length);
    QCOMPARE(state_->wave.working.amplitude, 1.0f);
    QVERIFY(state_->wave.amplitude_percent);
    QCOMPARE(state_->wave.working.phase, 40.0f);
    QCOMPARE(f(WaveField::Phase)->text(), QStringLiteral("400"));
    dialog_->reject();
    open();
    QCOMPARE(f(WaveField::Phase)->text(), QStringLiteral("40.0"));
    QCOMPARE(f(WaveField::Amplitude)->text(), QStringLiteral("50%"));
  }

  void filter_on_typed_text() {
    open();
    const struct {
      WaveField field;
      const char* typed;
      const char* left;
    } cases[] = {{WaveField::Cycles, "1a2", "12"},
                 {WaveField::Cycles, "-1-2", "-12"},
                 {WaveField::Damping, "1.2.3", "1.23"},
                 {WaveField::Amplitude, "5 0%", "50%"},  // the blank goes before the % is reached
                 {WaveField::Phase, "+4x5", "+45"}};
    for (const auto& c : cases) {
      if (c.field == WaveField::Damping) dialog_->shape_list()->setCurrentIndex(ExpRise);
      type(c.field, QString::fromUtf8(c.typed));
      QCOMPARE(f(c.field)->text(), QString::fromUtf8(c.left));
    }
    // LENGTH takes digits only.
    type(WaveField::Length, "12ab3");
    QCOMPARE(f(WaveField::Length)->text(), QStringLiteral("123"));
  }

  void cancel_keeps_the_read_parameters() {
    open();
    const SampleCode before = state_->standard[2500];
    type(WaveField::Amplitude, "7.5");
    type(WaveField::Length, "2000");
    leave_to(WaveField::Cycles);
    dialog_->reject();
    QCOMPARE(state_->standard[2500], before);
    QCOMPARE(state_->standard_length, 2000);
    open();
    QCOMPARE(f(WaveField::Amplitude)->text(), QStringLiteral("7.5"));
    QCOMPARE(f(WaveField::Length)->text(), QStringLiteral("2000"));
  }

  void square_preview_at_half_amplitude() {
    open();
    dialog_->shape_list()->setCurrentIndex(Square);
    type(WaveField::Amplitude, "50%");
    leave_to(WaveField::Length);
    dialog_->preview()->repaint();
    const auto& rows = dialog_->preview_rows();
    for (int x = 0; x < 90; ++x) QCOMPARE(rows[static_cast<std::size_t>(x)], 30);
    for (int x = 90; x < 180; ++x) QCOMPARE(rows[static_cast<std::size_t>(x)], 88);
    const QImage picture = dialog_->preview()->grab().toImage();
    QCOMPARE(picture.pixelColor(120, 59), QColor(255, 255, 0));  // the centre line
    QCOMPARE(picture.pixelColor(40, 30), QColor(Qt::black));     // the trace
    QCOMPARE(picture.pixelColor(40, 100), QColor(Qt::white));
  }

  void ok_returns_the_texts_the_core_confirms() {
    test::when_modal_of<WaveDialog>([](WaveDialog* dialog) { dialog->accept(); });
    auto texts = show_wave_dialog(nullptr, *state_);
    QVERIFY(texts.has_value());
    QCOMPARE(state_->standard[100], SampleCode{0});  // nothing generated by the dialog itself
    confirm_wave_dialog(*state_, *texts);
    QCOMPARE(state_->standard_length, 10000);
    int peak = 0;
    for (int i = 0; i < 10000; ++i) peak = std::max(peak, int(state_->standard[static_cast<std::size_t>(i)]));
    QVERIFY(peak >= 2040);                             // a full-scale sine
    QCOMPARE(state_->standard[10000], SampleCode{0});  // the rest is not touched
  }

  void resize_dialog_returns_its_texts() {
    test::when_modal_with<QLineEdit>(
        QStringLiteral("x"),
        [](QWidget* dialog) {
          dialog->findChild<QLineEdit*>(QStringLiteral("x"))->setText(QStringLiteral("50"));
          test::click_button(dialog, QStringLiteral("OK"));
        },
        QStringLiteral("Resize Data dialog"));
    const auto texts = show_resize_dialog(nullptr);
    QVERIFY(texts.has_value());
    QCOMPARE(QString::fromStdString(texts->x), QStringLiteral("50"));
    QCOMPARE(QString::fromStdString(texts->y), QStringLiteral("100"));
    QString title;
    test::when_modal_with<QLineEdit>(
        QStringLiteral("x"),
        [&title](QWidget* dialog) {
          title = dialog->windowTitle();
          test::click_button(dialog, QStringLiteral("CANCEL"));
        },
        QStringLiteral("Resize Data dialog"));
    QVERIFY(!show_resize_dialog(nullptr).has_value());
    QCOMPARE(title, QStringLiteral("Resize Data"));
  }
};

QTEST_MAIN(WaveDialogTest)
#include "wave_dialog_test.moc"
