// Every axis label text the views can produce, drawn in the font the editor
// picks, stays whole in its margin with a clear pixel column before the canvas
// (run once at scale factor 1 and once at QT_SCALE_FACTOR=2).
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <set>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "document/document.h"
#include "editor/axis_labels.h"
#include "editor/document_window.h"
#include "resources/fonts.h"

using namespace zrt;

namespace {

// Every text of both vertical scale modes over all zoom levels, scroll
// positions in steps of 50 and the amplitude range's limits (and between).
std::set<std::string> vertical_texts() {
  std::set<std::string> texts;
  for (const float range : {0.15f, 0.5f, 1.0f, 1.5f, 7.5f, 9.99f, 15.0f})
    for (int level = 0; level <= 5; ++level)
      for (int q = -1000; q <= 1000; q += 50)
        for (const int mode : {cmd::YScaleAmpl, cmd::YScalePercent}) {
          ViewState view;
          view.v_zoom_level = level;
          view.v_scroll = q;
          for (const auto& t : vertical_label_texts(view, mode, range)) texts.insert(t);
        }
  return texts;
}

// The same for the horizontal labels, sampling frequencies 100 Hz ... 9999000 Hz.
std::set<std::string> horizontal_texts() {
  std::set<std::string> texts;
  for (const int sampling : {100, 999, 1000, 65536, 1000000, 9999000})
    for (int level = 0; level <= 9; ++level)
      for (int p = 0; p <= 1000; p += 50)
        for (const int mode : {cmd::XScaleLength, cmd::XScaleTime}) {
          ViewState view;
          view.h_zoom_level = level;
          view.h_scroll = p;
          for (const auto& t : horizontal_label_texts(view, mode, sampling)) texts.insert(t);
        }
  return texts;
}

// Draws `text` at the left end of an image at the screen's device pixel
// ratio, as the document window does; the logical column and row after the
// last inked one (0 for no ink).
QPoint ink_extent(const QFont& font, const QString& text) {
  const qreal ratio = qApp->devicePixelRatio();
  QImage image(QSize(120, 40) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(0, QFontMetrics(font).ascent(), text);
  }
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  return {static_cast<int>(std::ceil((right + 1) / ratio)), static_cast<int>(std::ceil((bottom + 1) / ratio))};
}

}  // namespace

class AxisLabelFitTest : public QObject {
  Q_OBJECT

 private slots:
  void the_room_is_the_margin_the_layout_leaves() {
    const app::LabelRoom room = app::axis_label_room();
    QCOMPARE(room.vertical_width, 39);     // x 5 ... 43, canvas at 45
    QCOMPARE(room.horizontal_width, 49);   // the right-most label starts 50 from the edge
    QCOMPARE(room.horizontal_height, 19);  // y 5 ... 23, canvas at 25
  }

  void every_label_text_fits_its_margin() {
    const app::LabelRoom room = app::axis_label_room();
    const QFont font = app::axis_label_font();
    qInfo("label font: %s %d px", qPrintable(QFontInfo(font).family()), font.pixelSize());
    const auto check = [&](const std::set<std::string>& texts, int width) {
      QVERIFY(texts.size() > 50);
      for (const std::string& t : texts) {
        const QString text = QString::fromStdString(t);
        const QPoint ink = ink_extent(font, text);
        if (ink.x() > width || !app::label_fits(font, text, width))
          QFAIL(qPrintable(QStringLiteral("\"%1\" needs %2 of %3 pixels").arg(text).arg(ink.x()).arg(width)));
        QVERIFY2(ink.y() <= room.horizontal_height, qPrintable(text));
      }
    };
    check(vertical_texts(), room.vertical_width);
    check(horizontal_texts(), room.horizontal_width);
    // The texts the regular 10-pixel face cut off are among them.
    for (const char* t : {" 0.000mV", " 600.0mV", " 15.00 V", "-15.00 V", "-100.0%"})
      QVERIFY(vertical_texts().count(t) == 1);
  }

  void a_narrower_room_takes_a_narrower_or_smaller_face() {
    const QFont roomy = app::axis_label_font({200, 200, 40});
    QCOMPARE(roomy.pixelSize(), 10);
    QCOMPARE(roomy.family(), QApplication::font().family());
    const app::LabelRoom tight{36, 40, 19};
    const QFont font = app::axis_label_font(tight);
    QVERIFY(font != roomy);
    for (const std::string& t : vertical_texts())
      QVERIFY2(ink_extent(font, QString::fromStdString(t)).x() <= tight.vertical_width, t.c_str());
    // No room at all: the smallest candidate, not an endless search.
    QCOMPARE(app::axis_label_font({1, 1, 1}).pixelSize(), 7);
  }

  void the_document_window_draws_its_labels_in_that_font() {
    AppState state;
    reset_document(state);
    state.document_open = true;
    app::DocumentWindow window(state, app::DocumentWindowHooks{});
    QCOMPARE(window.font(), app::axis_label_font());
  }
};

QTEST_MAIN(AxisLabelFitTest)
#include "axis_label_fit_test.moc"
