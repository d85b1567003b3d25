// Writes the application icon into a hicolor tree: OUT/NxN/apps/NAME.png for
// each size and OUT/scalable/apps/NAME.svg, from the drawing the frame window
// shows.
#include <QDir>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <string>

#include "resources/icon_drawing.h"
#include "resources/images.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT NAME\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
    if (!QDir().mkpath(dir) || !zrt::app::application_icon_image(size).save(dir + '/' + name + ".png")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(dir));
      return 1;
    }
  }
  const QString dir = out + "/scalable/apps";
  std::ofstream svg;
  if (QDir().mkpath(dir)) svg.open((dir + '/' + name + ".svg").toStdString(), std::ios::binary);
  svg << zrt::app::icon::svg_text(256);
  if (!svg.flush()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(dir));
    return 1;
  }
  return 0;
}
