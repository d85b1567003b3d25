#pragma once
// The Spectrum window: level (dBFS) against frequency of the range the
// Measurements panel measures, with the window choice, a linear or
// logarithmic frequency axis, the readout under the mouse, the peak summary
// and the exports (CSV, PNG). It stays open across documents.
#include <QWidget>
#include <optional>

#include "document/app_state.h"
#include "measure/spectrum.h"
#include "spectrum_painter.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace zrt::app {

/// The plot itself: recomputes the spectrum lazily at its next paint after
/// the document changed, so a drag never waits for it.
class SpectrumPlot : public QWidget {
  Q_OBJECT
 public:
  SpectrumPlot(const AppState& state, QWidget* parent = nullptr);

  /// The document or the selection changed: recompute at the next paint.
  void document_changed();
  void set_window(Window window);
  void set_log_frequency(bool log);

  /// The spectrum and peak summary now shown (computed first when stale).
  const Spectrum& spectrum();
  const std::optional<PeakSummary>& summary();
  /// The plot drawn at `size` into an image, as the PNG export writes it.
  QImage image(const QSize& size);
  /// "FREQUENCY  LEVEL" under the widget point `at`; empty outside the plot.
  QString readout_at(const QPoint& at);

 signals:
  void readout_changed(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void recompute_if_stale();
  void clear_spectrum();  // no bins, no summary

  const AppState& state_;
  Window window_ = kDefaultWindow;
  SpectrumView view_;
  bool stale_ = true;
  Spectrum spectrum_;
  std::optional<PeakSummary> summary_;
  QString unavailable_;  // why no spectrum could be computed (a broken installation)
};

class SpectrumWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SpectrumWindow(const AppState& state, QWidget* parent = nullptr);

  SpectrumPlot* plot() const { return plot_; }
  void document_changed() { plot_->document_changed(); }
  /// The exports, to a path chosen in a file dialog; false when cancelled or
  /// the file could not be written (a message box says why).
  bool export_csv();
  bool export_png();

 private:
  std::optional<QString> choose_path(const QString& title, const QString& filter, const QString& suffix);
  bool save(const QString& path, std::string_view bytes);

  SpectrumPlot* plot_ = nullptr;
  QComboBox* window_choice_ = nullptr;
  QCheckBox* log_axis_ = nullptr;
  QLabel* readout_ = nullptr;
};

}  // namespace zrt::app
