#include "spectrum_painter.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>

namespace zrt {

namespace {

constexpr int kLeftMargin = 64;
constexpr int kBottomMargin = 40;
constexpr int kTopMargin = 12;
constexpr int kSummaryWidth = 190;

QString hertz_text(double hz) {
  const double a = std::abs(hz);
  if (a >= 1e6) return QString::number(hz / 1e6, 'g', 4) + " MHz";
  if (a >= 1e3) return QString::number(hz / 1e3, 'g', 4) + " kHz";
  return QString::number(hz, 'g', 4) + " Hz";
}

// 1, 2 or 5 times a power of ten, about `count` steps over the span.
double tick_step(double span, int count) {
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

void draw_grid(QPainter& p, const SpectrumGeometry& g) {
  const QRect r = g.plot();
  const QPen grid(QColor(215, 215, 215), 1, Qt::DotLine);
  const QFontMetrics fm(p.font());
  for (double level = g.bottom_level(); level <= g.top_level() + 1e-9; level += 20) {
    const double y = g.y_of(level);
    p.setPen(grid);
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    p.setPen(Qt::black);
    const QString text = QString::number(level, 'f', 0);
    p.drawText(QPointF(r.left() - 6 - fm.horizontalAdvance(text), y + fm.ascent() / 2.0 - 1), text);
  }
  std::vector<double> ticks;
  if (g.log_frequency()) {
    for (double decade = std::pow(10.0, std::floor(std::log10(g.low_frequency()))); decade <= g.high_frequency();
         decade *= 10) {
      if (decade >= g.low_frequency()) ticks.push_back(decade);
    }
  } else {
    const double step = tick_step(g.high_frequency() - g.low_frequency(), 8);
    for (double f = 0; f <= g.high_frequency() + step * 1e-9; f += step) ticks.push_back(f);
  }
  for (const double f : ticks) {
    const double x = g.x_of(f);
    p.setPen(grid);
    p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    p.setPen(Qt::black);
    const QString text = hertz_text(f);
    p.drawText(QPointF(x - fm.horizontalAdvance(text) / 2.0, r.bottom() + fm.height() + 2), text);
  }
  p.setPen(Qt::black);
  p.drawText(QPointF(r.left(), r.bottom() + 2 * fm.height() + 4), QStringLiteral("frequency (Hz)"));
  p.save();
  p.translate(fm.height(), r.center().y());
  p.rotate(-90);
  const QString axis = QStringLiteral("level (dBFS)");
  p.drawText(QPointF(-fm.horizontalAdvance(axis) / 2.0, 0), axis);
  p.restore();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

void draw_trace(QPainter& p, const SpectrumGeometry& g, const Spectrum& s) {
  const int first = g.log_frequency() ? 1 : 0;
  if (s.bins() <= first) return;
  // One vertical span (min ... max) per pixel column where bins crowd.
  QPainterPath path;
  double column = -1e9, low = 0, high = 0;
  bool started = false;
  auto flush = [&] {
    if (!started) return;
    path.lineTo(column, low);
    if (high != low) path.lineTo(column, high);
  };
  for (int k = first; k < s.bins(); ++k) {
    const double x = std::round(g.x_of(s.frequency(k)));
    const double y = g.y_of(std::max(s.levels[static_cast<std::size_t>(k)], g.bottom_level()));
    if (!started) {
      path.moveTo(x, y);
      column = x;
      low = high = y;
      started = true;
    } else if (x != column) {
      flush();
      column = x;
      low = high = y;
    } else {
      low = std::max(low, y);
      high = std::min(high, y);
    }
  }
  flush();
  p.save();
  p.setClipRect(g.plot());
  p.setPen(QPen(QColor(0, 70, 170), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.restore();
}

void draw_markers(QPainter& p, const SpectrumGeometry& g, const PeakSummary& summary) {
  p.save();
  p.setClipRect(g.plot());
  p.setPen(QPen(QColor(200, 0, 0), 1));
  p.setBrush(QColor(200, 0, 0));
  const auto mark = [&](double f, double level, const QString& label) {
    if (f <= 0 && g.log_frequency()) return;
    const QPointF at(g.x_of(f), g.y_of(level));
    p.drawEllipse(at, 3, 3);
    // Below the mark where the plot's top would cut the label off.
    const bool room_above = at.y() - g.plot().top() > 16;
    p.drawText(at + QPointF(5, room_above ? -5 : 14), label);
  };
  mark(summary.fundamental, summary.level, QStringLiteral("F"));
  for (const auto& h : summary.harmonics) mark(h.frequency, summary.level + h.level_dbc, QString::number(h.order));
  p.restore();
}

void draw_summary(QPainter& p, const QRect& area, const std::optional<PeakSummary>& summary) {
  const QFontMetrics fm(p.font());
  double y = area.top() + kTopMargin + fm.ascent();
  const double x = area.right() - kSummaryWidth + 12;
  const auto line = [&](const QString& text) {
    p.drawText(QPointF(x, y), text);
    y += fm.height();
  };
  p.setPen(Qt::black);
  if (!summary) {
    line(QStringLiteral("no fundamental"));
    return;
  }
  line(QStringLiteral("fundamental ") + hertz_text(summary->fundamental));
  line(QStringLiteral("level ") + QString::number(summary->level, 'f', 2) + QStringLiteral(" dBFS"));
  for (const auto& h : summary->harmonics) {
    line(QStringLiteral("h%1 %2 dBc").arg(h.order).arg(h.level_dbc, 0, 'f', 2));
  }
  if (summary->thd_db) {
    line(QStringLiteral("THD ") + QString::number(*summary->thd_db, 'f', 2) + QStringLiteral(" dB"));
    line(QStringLiteral("THD ") + QString::number(*summary->thd_percent, 'g', 4) + QStringLiteral(" %"));
  }
  if (summary->sfdr) line(QStringLiteral("SFDR ") + QString::number(*summary->sfdr, 'f', 2) + QStringLiteral(" dBc"));
}

}  // namespace

SpectrumGeometry::SpectrumGeometry(const QRect& area, const Spectrum& s, const SpectrumView& view)
    : plot_(area.left() + kLeftMargin, area.top() + kTopMargin,
            std::max(10, area.width() - kLeftMargin - kSummaryWidth),
            std::max(10, area.height() - kTopMargin - kBottomMargin)),
      log_(view.log_frequency) {
  const double nyquist = s.bins() > 1 ? s.frequency(s.bins() - 1) : 0;
  f_high_ = nyquist > 0 ? nyquist : 1;
  f_low_ = log_ ? (s.bins() > 1 && s.bin_width > 0 ? s.bin_width : f_high_ / 1000) : 0;
  if (log_ && f_low_ >= f_high_) f_low_ = f_high_ / 10;
  if (log_) log_span_ = std::log(f_high_ / f_low_);
  double highest = kLevelFloor;
  double lowest = 0;
  for (int k = 1; k < s.bins(); ++k) {
    highest = std::max(highest, s.levels[static_cast<std::size_t>(k)]);
    lowest = std::min(lowest, s.levels[static_cast<std::size_t>(k)]);
  }
  if (!s.levels.empty()) highest = std::max(highest, s.levels[0]);
  top_ = std::max(0.0, std::ceil(highest / 20) * 20);
  bottom_ = std::clamp(std::floor(lowest / 20) * 20, kLevelFloor, top_ - 60);
}

double SpectrumGeometry::x_of(double f) const {
  double t = 0;
  if (log_) {
    t = std::log(std::max(f, f_low_) / f_low_) / log_span_;
  } else {
    t = (f - f_low_) / (f_high_ - f_low_);
  }
  return plot_.left() + t * plot_.width();
}

double SpectrumGeometry::y_of(double level) const {
  return plot_.top() + (top_ - level) / (top_ - bottom_) * plot_.height();
}

double SpectrumGeometry::frequency_at(double x) const {
  const double t = (x - plot_.left()) / plot_.width();
  return log_ ? f_low_ * std::pow(f_high_ / f_low_, t) : f_low_ + t * (f_high_ - f_low_);
}

double SpectrumGeometry::level_at(double y) const {
  return top_ - (y - plot_.top()) / plot_.height() * (top_ - bottom_);
}

void draw_spectrum(QPainter& painter, const QRect& area, const Spectrum& spectrum,
                   const std::optional<PeakSummary>& summary, const SpectrumView& view) {
  painter.fillRect(area, Qt::white);
  const SpectrumGeometry geometry(area, spectrum, view);
  draw_grid(painter, geometry);
  draw_trace(painter, geometry, spectrum);
  if (summary) draw_markers(painter, geometry, *summary);
  draw_summary(painter, area, summary);
}

}  // namespace zrt
