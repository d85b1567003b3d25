// The frame's first size against screens smaller and larger than it.
#include <QtTest>

#include "shell/screen_fit.h"

class ScreenFitTest : public QObject {
  Q_OBJECT
 private slots:
  void size_within_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("expected");
    const QMargins qt_title_bar(3, 29, 3, 3);
    QTest::newRow("1920 x 1080: as wanted") << QRect(0, 0, 1920, 1050) << qt_title_bar << QSize(1024, 768);
    QTest::newRow("exactly enough") << QRect(0, 0, 1030, 800) << qt_title_bar << QSize(1024, 768);
    QTest::newRow("1366 x 768 under a top bar") << QRect(0, 32, 1366, 736) << qt_title_bar << QSize(1024, 704);
    QTest::newRow("2560 x 1600 at scale 2") << QRect(0, 0, 1280, 800) << qt_title_bar << QSize(1024, 768);
    QTest::newRow("1280 x 720") << QRect(0, 0, 1280, 720) << QMargins(1, 24, 1, 1) << QSize(1024, 695);
    QTest::newRow("800 x 600, both limited") << QRect(0, 0, 800, 600) << qt_title_bar << QSize(794, 568);
    QTest::newRow("no room at all") << QRect(0, 0, 4, 20) << qt_title_bar << QSize(1, 1);
  }
  void size_within() {
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, expected);
    QCOMPARE(zrt::app::size_within(QSize(1024, 768), available, frame), expected);
  }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
