// The Measurements panel and the Spectrum window in the frame: the View
// menu's rows, the panel's values after a selection made with the mouse,
// the spectrum redrawn after an edit, its exports read back.
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <numbers>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "document/document.h"
#include "editor/document_window.h"
#include "editor/zoom_window.h"
#include "measure/measure_views.h"
#include "measure/measurements.h"
#include "measure/measurements_panel.h"
#include "measure/spectrum_window.h"
#include "frame_test_case.h"
#include "modal_answers.h"
#include "numtext/number_text.h"
#include "shell/frame_window.h"

using namespace zrt;

class MeasureGuiTest : public test::FrameTestCase {
  Q_OBJECT

  // `cycles` of a sine over `length` samples at 1 MHz, as if drawn.
  void fill_sine(int length, double cycles, double amplitude = 1800) {
    state_->doc.last_index = length - 1;
    state_->doc.sampling_frequency = 1000000;
    for (int i = 0; i < length; ++i) {
      state_->doc.samples[static_cast<std::size_t>(i)] =
          clamp_code(std::lround(amplitude * std::sin(2 * std::numbers::pi * cycles * i / length)));
    }
  }

  app::MeasureViews& views() const { return frame_->measure_views(); }
  QWidget* canvas() const { return frame_->document_window()->zoom_window()->canvas(); }

  void click(QPoint p) {
    QTest::mousePress(canvas(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, p);
  }

  // Moves go straight to the canvas, as the zoom window's own tests send them.
  void move(QPoint p) {
    QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(canvas()->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas(), &event);
  }

  // A dark pixel (the trace or a marker) in columns x-1 ... x+1 of the plot above row y.
  static bool peak_above(const QImage& image, const QRect& plot, double x, double y) {
    for (int column = static_cast<int>(std::lround(x)) - 1; column <= std::lround(x) + 1; ++column) {
      for (int row = plot.top() + 2; row < std::min<double>(y, plot.bottom() - 1); ++row) {
        if (qGray(image.pixel(column, row)) < 160) return true;
      }
    }
    return false;
  }

 private slots:
  void initTestCase() { enter_folder(); }
  void init() { state_ = std::make_unique<AppState>(); }
  void cleanup() { frame_.reset(); }

  void view_menu_ends_with_the_two_rows_greyed_without_a_document() {
    make_frame();
    QMenu* view = nullptr;
    for (QAction* a : frame_->menuBar()->actions()) {
      if (a->text() == QStringLiteral("&View")) view = a->menu();
    }
    QVERIFY(view);
    const auto actions = view->actions();
    QVERIFY(actions.size() >= 3);
    QVERIFY(actions[actions.size() - 3]->isSeparator());
    QCOMPARE(actions[actions.size() - 4]->text(), QStringLiteral("&Select Scale..."));
    QAction* measurements = actions[actions.size() - 2];
    QAction* spectrum = actions.last();
    QCOMPARE(measurements->text(), QStringLiteral("&Measurements"));
    QCOMPARE(spectrum->text(), QStringLiteral("S&pectrum..."));
    QCOMPARE(measurements, frame_->menu_action(cmd::Measurements));
    QCOMPARE(spectrum, frame_->menu_action(cmd::Spectrum));
    QVERIFY(measurements->isCheckable());
    QVERIFY(!measurements->isChecked());
    QVERIFY(!measurements->isEnabled());
    QVERIFY(!spectrum->isEnabled());
    QVERIFY(!views().panel_dock()->isVisible());

    new_document();
    QVERIFY(measurements->isEnabled());
    QVERIFY(spectrum->isEnabled());
    QVERIFY(!views().panel_dock()->isVisible());  // off at start-up
  }

  void panel_shows_the_selection_and_hides_without_a_document() {
    make_frame();
    new_document();
    fill_sine(131072, 200);
    frame_->on_command(cmd::Measurements);
    QVERIFY(frame_->menu_action(cmd::Measurements)->isChecked());
    QVERIFY(views().panel_dock()->isVisible());
    const auto whole = measure(state_->doc, {0, kMaxIndex});
    QTRY_COMPARE(views().panel()->value_text("samples"), QStringLiteral("131072"));
    QCOMPARE(views().panel()->value_text("rms"),
             QString::fromStdString(format_quantity(static_cast<float>(whole.rms), 3, QuantityStyle::Volt)).trimmed());
    QVERIFY(views().panel()->value_text("delta-t").isEmpty());  // no selection yet

    // Two corners with the Select tool, as the user clicks them.
    frame_->on_command(cmd::Select);
    click({100, 40});
    QTest::mouseMove(canvas(), {400, 300});
    click({400, 300});
    const auto range = selected_range(*state_);
    QVERIFY(range);
    const auto m = measure(state_->doc, *range);
    QTRY_COMPARE(views().panel()->value_text("samples"), QString::number(range->count()));
    QCOMPARE(
        views().panel()->value_text("peak-to-peak"),
        QString::fromStdString(format_quantity(static_cast<float>(m.peak_to_peak), 3, QuantityStyle::Volt)).trimmed());
    const auto cursors = cursor_values(state_->doc, state_->selection);
    QCOMPARE(views().panel()->value_text("delta-t"),
             QString::fromStdString(format_quantity(static_cast<float>(*cursors.delta_t), 6, QuantityStyle::Seconds))
                 .trimmed());
    QVERIFY(!views().panel()->value_text("delta-v").isEmpty());

    frame_->on_command(cmd::Close);  // saved: no question
    QVERIFY(!state_->document_open);
    QVERIFY(!views().panel_dock()->isVisible());
    QVERIFY(frame_->menu_action(cmd::Measurements)->isChecked());  // keeps its tick
    new_document();
    QVERIFY(views().panel_dock()->isVisible());
  }

  void spectrum_is_redrawn_after_an_edit() {
    make_frame();
    new_document();
    fill_sine(4096, 100);
    take_undo_snapshot(*state_);
    fill_sine(4096, 700);  // what Undo takes back
    frame_->on_command(cmd::Spectrum);
    auto* window = views().spectrum_window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* plot = window->plot();
    const QImage before = plot->grab().toImage();
    const SpectrumGeometry g(plot->rect(), plot->spectrum(), SpectrumView{});
    const double y = g.y_of(-20);
    QVERIFY(peak_above(before, g.plot(), g.x_of(700.0 * 1000000 / 4096), y));
    QVERIFY(!peak_above(before, g.plot(), g.x_of(100.0 * 1000000 / 4096), y));
    QVERIFY(plot->summary());
    QCOMPARE(plot->summary()->bin, 700);

    frame_->on_command(cmd::Undo);
    const QImage after = plot->grab().toImage();
    const SpectrumGeometry g2(plot->rect(), plot->spectrum(), SpectrumView{});
    QVERIFY(peak_above(after, g2.plot(), g2.x_of(100.0 * 1000000 / 4096), g2.y_of(-20)));
    QVERIFY(!peak_above(after, g2.plot(), g2.x_of(700.0 * 1000000 / 4096), g2.y_of(-20)));
    QCOMPARE(plot->summary()->bin, 100);

    // The readout under the mouse at the peak.
    const QPoint at(static_cast<int>(std::lround(g2.x_of(100.0 * 1000000 / 4096))), static_cast<int>(g2.y_of(-10)));
    QVERIFY2(plot->readout_at(at).contains(QStringLiteral("kHz")), qPrintable(plot->readout_at(at)));

    // Live during a Free Hand drag: every stroke's move is in the next paint.
    frame_->on_command(cmd::FreeHand);
    const auto levels_before = plot->spectrum().levels;
    QTest::mousePress(canvas(), Qt::LeftButton, {}, {100, 100});
    move({160, 400});
    const auto levels_during = plot->spectrum().levels;
    QVERIFY(levels_during != levels_before);
    move({260, 100});
    QVERIFY(plot->spectrum().levels != levels_during);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, {260, 100});

    // It stays open without a document, with an empty plot.
    test::answer_message_box(QMessageBox::No);  // the changes are not saved
    frame_->on_command(cmd::Close);
    QVERIFY(window->isVisible());
    QCOMPARE(plot->spectrum().bins(), 0);
    QVERIFY(!plot->summary());
  }

  void exports_read_back() {
    make_frame();
    new_document();
    fill_sine(1000, 37.5);
    frame_->on_command(cmd::Spectrum);
    auto* window = views().spectrum_window();
    auto* choice = window->findChild<QComboBox*>(QStringLiteral("window"));
    QVERIFY(choice);
    choice->setCurrentIndex(choice->findText(QStringLiteral("flattop")));
    QCOMPARE(window->plot()->spectrum().window, Window::Flattop);

    const QString csv = dir_.filePath(QStringLiteral("spectrum.csv"));
    test::choose_file(csv);
    QVERIFY(window->export_csv());
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 501);
    QCOMPARE(lines[0], QStringLiteral("frequency (Hz),level (dBFS)"));
    const QStringList bin_37 = lines[1 + 37].split(',');
    QCOMPARE(bin_37[0].toDouble(), 37000.0);
    QCOMPARE(bin_37[1].toDouble(), window->plot()->spectrum().levels[37]);

    const QString png = dir_.filePath(QStringLiteral("spectrum.png"));
    test::choose_file(png);
    QVERIFY(window->export_png());
    QImage image;
    QVERIFY(image.load(png));
    QCOMPARE(image.size(), window->plot()->size());
    QCOMPARE(image, window->plot()->image(window->plot()->size()).convertToFormat(image.format()));
  }
};

QTEST_MAIN(MeasureGuiTest)
#include "measure_gui_test.moc"
