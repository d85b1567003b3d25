// What the desktop sees of the editor: the installed icon drawings and the
// folder it starts in from its desktop entry.
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "resources/icon_drawing.h"
#include "resources/images.h"
#include "shell/start_folder.h"

using namespace zrt;

namespace {

// The mean difference per colour channel (0 ... 255) and the share of pixels
// that differ by more than a quarter of the range in some channel.
struct ImageDifference {
  double mean;
  double share_far;
};

ImageDifference difference(const QImage& a, const QImage& b) {
  double sum = 0;
  int far = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      const int d[3] = {std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())};
      sum += d[0] + d[1] + d[2];
      if (std::max({d[0], d[1], d[2]}) > 64) ++far;
    }
  const double pixels = double(a.width()) * a.height();
  return {sum / (3 * pixels), far / pixels};
}

}  // namespace

class DesktopIntegrationTest : public QObject {
  Q_OBJECT

 private slots:
  // The SVG, drawn by librsvg, and the PNGs, drawn by QPainter, are one picture.
  void the_svg_and_the_pngs_show_the_same_drawing() {
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert (librsvg2-bin) is needed");
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("icon.svg"));
    std::ofstream(svg.toStdString()) << app::icon::svg_text(256);
    for (int size : {16, 48, 256}) {
      const QString png = dir.filePath(QStringLiteral("rsvg%1.png").arg(size));
      const int code = QProcess::execute(rsvg, {QStringLiteral("-w"), QString::number(size), QStringLiteral("-h"),
                                                QString::number(size), svg, QStringLiteral("-o"), png});
      QCOMPARE(code, 0);
      const QImage by_rsvg(png);
      const QImage by_qt = app::application_icon_image(size);
      QCOMPARE(by_rsvg.size(), QSize(size, size));
      QCOMPARE(by_qt.size(), QSize(size, size));
      const ImageDifference d = difference(by_rsvg, by_qt);
      QVERIFY2(d.mean < 4 && d.share_far < 0.05,
               qPrintable(QStringLiteral("size %1: mean %2, far %3").arg(size).arg(d.mean).arg(d.share_far)));
    }
  }

  void only_its_own_desktop_entry_sends_the_editor_home() {
    struct Case {
      const char* launched;
      const char* home;
      const char* folder;
    } cases[] = {
        {"/usr/share/applications/org.zrt770.WaveformEditor.desktop", "/home/ann", "/home/ann"},
        {"/home/ann/.local/share/applications/org.zrt770.WaveformEditor.desktop", "/home/ann", "/home/ann"},
        {"org.zrt770.WaveformEditor.desktop", "/home/ann", "/home/ann"},
        // A terminal started from its own entry passes that on to what it starts.
        {"/usr/share/applications/org.gnome.Terminal.desktop", "/home/ann", ""},
        {"/usr/share/applications/xorg.zrt770.WaveformEditor.desktop", "/home/ann", ""},
        {nullptr, "/home/ann", ""},
        {"/usr/share/applications/org.zrt770.WaveformEditor.desktop", nullptr, ""},
        {"/usr/share/applications/org.zrt770.WaveformEditor.desktop", "", ""},
    };
    for (const Case& c : cases)
      QCOMPARE(QString::fromStdString(app::start_folder(c.launched, c.home)), QString::fromLatin1(c.folder));
  }
};

QTEST_MAIN(DesktopIntegrationTest)
#include "desktop_integration_test.moc"
