#include "resources/fonts.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "document/app_state.h"
#include "editor/layout.h"

namespace zrt::app {
namespace {

// The shapes of every label text, '8' standing for any digit: a sign column
// (blank or "-"), four digits, the point and a suffix for the vertical
// labels; six digits, or four with the point and a seconds suffix, for the
// horizontal ones. Digits, blanks and signs are replaced by the widest glyph
// of their kind in the font measured.
constexpr const char* kVerticalShapes[] = {"-8.888 V", "-888.8mV", "-888.8%"};
constexpr const char* kHorizontalShapes[] = {"888888", "8.888 S", "888.8mS", "888.8uS"};

QChar widest_of(const QFontMetricsF& fm, const QString& glyphs) {
  QChar widest = glyphs.front();
  for (const QChar c : glyphs)
    if (fm.horizontalAdvance(c) > fm.horizontalAdvance(widest)) widest = c;
  return widest;
}

QString widest_text(const QFontMetricsF& fm, const char* shape) {
  const QChar digit = widest_of(fm, QStringLiteral("0123456789"));
  const QChar sign = widest_of(fm, QStringLiteral(" -"));
  QString text = QString::fromLatin1(shape);
  for (QChar& c : text) {
    if (c == QLatin1Char('8')) c = digit;
    if (c == QLatin1Char('-')) c = sign;
  }
  return text;
}

bool all_fit(const QFont& font, const LabelRoom& room) {
  const QFontMetricsF fm(font);
  if (std::ceil(fm.height()) > room.horizontal_height) return false;
  const auto fits = [&](const auto& shapes, int width) {
    return std::all_of(std::begin(shapes), std::end(shapes),
                       [&](const char* shape) { return label_fits(font, widest_text(fm, shape), width); });
  };
  return fits(kVerticalShapes, room.vertical_width) && fits(kHorizontalShapes, room.horizontal_width);
}

// The application's face, then its condensed face (DejaVu Sans Condensed
// for Debian's DejaVu Sans; a stretched one where the family has none).
QList<QFont> candidate_faces(int pixel_size) {
  QFont regular = QApplication::font();
  regular.setPixelSize(pixel_size);
  QFont condensed = regular;
  condensed.setStretch(QFont::SemiCondensed);
  return {regular, condensed};
}

}  // namespace

LabelRoom axis_label_room() {
  // The margins do not depend on the window's size: any size shows them.
  const DocumentLayout layout = lay_out_document(1000, 800, true, ViewState{});
  const int right_label = horizontal_label_x(layout.column_step, 5);
  return {layout.zoom.x - kVerticalLabelLeft - 1, layout.width - right_label - 1,
          layout.zoom.y - kHorizontalLabelTop - 1};
}

bool label_fits(const QFont& font, const QString& text, int width) {
  const QFontMetricsF fm(font);
  const double ink_right = fm.tightBoundingRect(text).right();
  return std::max(fm.horizontalAdvance(text), ink_right) <= width;
}

QFont axis_label_font(const LabelRoom& room) {
  QFont last;
  for (int size = 10; size >= 7; --size) {
    for (const QFont& font : candidate_faces(size)) {
      if (all_fit(font, room)) return font;
      last = font;
    }
  }
  return last;
}

}  // namespace zrt::app
