#pragma once
// The spectrum plot: level (dBFS) against frequency with a labelled grid,
// the fundamental and its harmonics marked and the peak summary beside the
// plot. Drawn by the editor's Spectrum window and by `zrt770 spectrum -o`.
#include <QPainter>
#include <QRect>
#include <optional>

#include "measure/spectrum.h"

namespace zrt {

struct SpectrumView {
  bool log_frequency = false;
};

/// The frame of the plot inside `area` and its axis ranges; maps values to
/// pixels and back (for the readout under the mouse).
class SpectrumGeometry {
 public:
  SpectrumGeometry(const QRect& area, const Spectrum& spectrum, const SpectrumView& view);
  QRect plot() const { return plot_; }
  double x_of(double frequency) const;
  double y_of(double level) const;
  double frequency_at(double x) const;
  double level_at(double y) const;
  double low_frequency() const { return f_low_; }
  double high_frequency() const { return f_high_; }
  double top_level() const { return top_; }
  double bottom_level() const { return bottom_; }
  bool log_frequency() const { return log_; }

 private:
  QRect plot_;
  bool log_ = false;
  double f_low_ = 0, f_high_ = 1, top_ = 0, bottom_ = -200;
  double log_span_ = 1;  // log(f_high_ / f_low_), once for every bin's x
};

/// The whole plot into `area` (white background); an empty spectrum draws
/// the empty frame.
void draw_spectrum(QPainter& painter, const QRect& area, const Spectrum& spectrum,
                   const std::optional<PeakSummary>& summary, const SpectrumView& view);

}  // namespace zrt
