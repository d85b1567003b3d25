#pragma once
// The STANDARD WAVEFORM dialog: shows the fields, passes typed text through
// the field filter, recomputes on the first notification from another
// control, and draws the preview; every rule is the core's.
#include <QDialog>
#include <array>

#include "document/app_state.h"
#include "synthesis/wave_dialog.h"

class QComboBox;
class QLineEdit;
class QPainter;

namespace zrt::app {

/// Draws a preview as the dialog does: the white 180 x 120 area, the yellow
/// centre line and the black trace through `rows` (y = 59 - code).
void paint_wave_preview(QPainter& p, const std::array<int, 180>& rows);

class WavePreview;

class WaveDialog : public QDialog {
  Q_OBJECT
 public:
  WaveDialog(AppState& state, QWidget* parent = nullptr);

  QComboBox* shape_list() const { return list_; }
  QLineEdit* field(WaveField which) const { return fields_[static_cast<std::size_t>(which)]; }
  QWidget* preview() const;
  /// The rows of the preview last drawn (y = 59 - code, limited to 0 ... 120).
  const std::array<int, 180>& preview_rows() const;
  /// The eight fields' texts, as OK hands them on.
  WaveFieldTexts texts() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void open_fields();
  void field_notification(WaveField which);
  void list_notification();
  void recompute(int control);
  void show_session_texts();
  void apply_enables();

  AppState& state_;
  QComboBox* list_ = nullptr;
  std::array<QLineEdit*, kWaveFieldCount> fields_{};
  WavePreview* preview_ = nullptr;
  WaveDialogSession session_;  // every rule of the open dialog is the core's
};

}  // namespace zrt::app
