#include "resources/images.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "document/command_ids.h"
#include "resources/icon_drawing.h"

namespace zrt::app {

namespace {

QPixmap blank(int w, int h, QColor fill = Qt::transparent) {
  QPixmap p(w, h);
  p.fill(fill);
  return p;
}

QPixmap round_button(const QColor& outer, const QColor& inner, bool plus) {
  QPixmap p = blank(16, plus ? 15 : 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(outer, 2));
  g.setBrush(QColor(220, 220, 220));
  g.drawEllipse(QRectF(1.5, 1.0, 13, 13));
  g.setPen(QPen(inner, 1));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QRectF(3, 2.5, 10, 10));
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(QPen(Qt::black, 2));
  g.drawLine(5, 7, 10, 7);
  if (plus) g.drawLine(8, 4, 8, 10);
  return p;
}

QIcon drawn_standard(int id) {
  QPixmap p = blank(16, 16);
  QPainter g(&p);
  g.setPen(Qt::black);
  switch (id) {
    case cmd::Cut:  // scissors
      g.drawEllipse(2, 10, 4, 4);
      g.drawEllipse(9, 10, 4, 4);
      g.drawLine(5, 10, 10, 2);
      g.drawLine(10, 10, 5, 2);
      break;
    case cmd::Copy:  // two sheets
      g.setBrush(Qt::white);
      g.drawRect(2, 2, 8, 9);
      g.drawRect(6, 5, 8, 9);
      break;
    case cmd::Paste:  // clipboard and sheet
      g.setBrush(QColor(190, 140, 60));
      g.drawRect(2, 2, 10, 12);
      g.setBrush(Qt::white);
      g.drawRect(7, 6, 7, 9);
      break;
    case cmd::Delete:  // red cross
      g.setPen(QPen(Qt::red, 2));
      g.drawLine(3, 3, 12, 12);
      g.drawLine(12, 3, 3, 12);
      break;
    default: break;
  }
  return QIcon(p);
}

}  // namespace

QPixmap exit_image() {
  QPixmap p = blank(16, 15, Qt::white);
  QPainter g(&p);
  g.setPen(Qt::blue);
  // F
  g.drawLine(1, 3, 1, 11);
  g.drawLine(1, 3, 4, 3);
  g.drawLine(1, 7, 3, 7);
  // i
  g.drawPoint(7, 4);
  g.drawLine(7, 6, 7, 11);
  // n
  g.drawLine(10, 6, 10, 11);
  g.drawLine(10, 7, 11, 6);
  g.drawLine(12, 6, 13, 7);
  g.drawLine(13, 7, 13, 11);
  return p;
}

QPixmap zoom_in_image() { return round_button(Qt::blue, QColor(120, 160, 255), true); }
QPixmap zoom_out_image() { return round_button(Qt::red, Qt::yellow, false); }

QPixmap free_hand_image() {
  QPixmap p = blank(16, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(Qt::black, 1));
  g.setBrush(QColor(230, 200, 60));
  QPainterPath body;  // the pen's shaft from the top left, tip at the bottom right
  body.moveTo(1, 3);
  body.lineTo(3, 1);
  body.lineTo(13, 11);
  body.lineTo(15, 15);
  body.lineTo(11, 13);
  body.closeSubpath();
  g.drawPath(body);
  return p;
}

QPixmap line_image() {
  QPixmap p = blank(16, 16);
  QPainter g(&p);
  g.setPen(QPen(Qt::black, 1));
  g.drawLine(2, 14, 13, 3);
  g.drawLine(11, 1, 15, 5);  // the cross-bar at the upper end
  return p;
}

QPixmap select_image() {
  QPixmap p = blank(16, 16);
  QPainter g(&p);
  for (int y = 3; y < 13; ++y)
    for (int x = 2; x < 14; ++x)
      if ((x + y) % 2 == 0) g.fillRect(x, y, 1, 1, QColor(255, 255, 190));
  for (int x = 1; x <= 14; ++x) {
    const QColor c = x % 2 ? Qt::black : Qt::yellow;
    g.fillRect(x, 2, 1, 1, c);
    g.fillRect(x, 13, 1, 1, c);
  }
  for (int y = 2; y <= 13; ++y) {
    const QColor c = y % 2 ? Qt::black : Qt::yellow;
    g.fillRect(1, y, 1, 1, c);
    g.fillRect(14, y, 1, 1, c);
  }
  return p;
}

QImage application_icon_image(int size) {
  namespace ic = icon;
  auto colour = [](ic::Rgb c) { return QColor(c.r, c.g, c.b); };
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour(ic::kBackground));
  QPainter g(&image);
  g.setRenderHint(QPainter::Antialiasing);
  g.scale(size / ic::kGrid, size / ic::kGrid);
  g.setPen(QPen(colour(ic::kAxisStroke.colour), ic::kAxisStroke.width));
  g.drawLine(QPointF(ic::kAxisFrom.x, ic::kAxisFrom.y), QPointF(ic::kAxisTo.x, ic::kAxisTo.y));
  g.setPen(QPen(colour(ic::kWaveStroke.colour), ic::kWaveStroke.width));
  QPainterPath wave;
  wave.moveTo(ic::kWaveStart.x, ic::kWaveStart.y);
  for (const auto& s : ic::kWaveSegments) wave.cubicTo(s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y);
  g.drawPath(wave);
  return image;
}

QIcon application_icon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(application_icon_image(size)));
  return icon;
}

QPixmap about_banner() {
  QPixmap p = blank(360, 66, QColor(0, 0, 96));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0, 200, 255), 2));
  QPainterPath wave;
  wave.moveTo(0, 33);
  for (int x = 0; x < 360; x += 40)
    wave.cubicTo(x + 10, 5, x + 10, 5, x + 20, 33), wave.cubicTo(x + 30, 61, x + 30, 61, x + 40, 33);
  g.drawPath(wave);
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(28);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("ZRT770"));
  return p;
}

namespace {

// Looking the pictures up in the icon theme and the style decodes image
// files; the toolbar is hidden at start-up, so that waits for the first paint.
class DeferredIconEngine : public QIconEngine {
 public:
  using Make = QIcon (*)(int);
  DeferredIconEngine(Make make, int id) : make_(make), id_(id) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  bool isNull() override { return icon().isNull(); }
  QString key() const override { return QStringLiteral("zrt770-deferred"); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (!made_) {
      icon_ = make_(id_);
      made_ = true;
    }
    return icon_;
  }
  Make make_;
  int id_;
  bool made_ = false;
  QIcon icon_;
};

QIcon themed_or_styled(int id) {
  const char* theme = nullptr;
  QStyle::StandardPixmap fallback = QStyle::SP_CustomBase;
  switch (id) {
    case cmd::New:
      theme = "document-new";
      fallback = QStyle::SP_FileIcon;
      break;
    case cmd::Open:
      theme = "document-open";
      fallback = QStyle::SP_DialogOpenButton;
      break;
    case cmd::Save:
      theme = "document-save";
      fallback = QStyle::SP_DialogSaveButton;
      break;
    case cmd::Undo:
      theme = "edit-undo";
      fallback = QStyle::SP_ArrowBack;
      break;
    case cmd::Cut: theme = "edit-cut"; break;
    case cmd::Copy: theme = "edit-copy"; break;
    case cmd::Paste: theme = "edit-paste"; break;
    case cmd::Delete:
      theme = "edit-delete";
      fallback = QStyle::SP_TrashIcon;
      break;
    default: return {};
  }
  if (QIcon::hasThemeIcon(QString::fromLatin1(theme))) return QIcon::fromTheme(QString::fromLatin1(theme));
  if (fallback != QStyle::SP_CustomBase) return QApplication::style()->standardIcon(fallback);
  return drawn_standard(id);
}

}  // namespace

QIcon standard_image(int id) {
  switch (id) {
    case cmd::New:
    case cmd::Open:
    case cmd::Save:
    case cmd::Undo:
    case cmd::Cut:
    case cmd::Copy:
    case cmd::Paste:
    case cmd::Delete: return QIcon(new DeferredIconEngine(themed_or_styled, id));
    default: return {};
  }
}

}  // namespace zrt::app
