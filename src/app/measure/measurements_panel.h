#pragma once
// The Measurements panel: the measurements of the selection (or the whole
// waveform) and, while a selection exists, its cursor values, one row each,
// written with units and prefixes as the status bar's readout writes them.
#include <QWidget>

#include "document/app_state.h"

class QLabel;
class QGridLayout;

namespace zrt::app {

class MeasurementsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit MeasurementsPanel(QWidget* parent = nullptr);

  /// Fills the rows from the open document of `state` (empty without one).
  void show_values(const AppState& state);

  /// The value text of row `key` ("rms", "frequency", "delta-t", ...); empty
  /// when the row is not shown.
  QString value_text(const QString& key) const;

 private:
  void set_rows(const std::vector<std::pair<QString, QString>>& rows);

  QGridLayout* grid_ = nullptr;
  std::vector<std::pair<QString, QLabel*>> values_;
};

}  // namespace zrt::app
